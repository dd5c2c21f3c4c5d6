// Profile pictures: real downloads through the game's HTTP client from a local server into
// the documents folder; only whole pictures of an allowed size are kept.
#include "identity/profile_photos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "base/process_flags.h"
#include "base/settings.h"
#include "runtime/core/files.h"
#include "runtime/display/display.h"
#include "runtime/http/curl_http.h"
#include "runtime/http/fake_http.h"
#include "support/game_fixture.h"
#include "support/local_http_server.h"
#include "support/pictures.h"

namespace tessaly::testing {
namespace {

// Exercises the picture download from end to end: the address prefix setting and an id form the
// request, the answer is checked and stored in the documents folder, and a shown photo takes the
// stored file or the default. SetUp points the setting at a local server and installs a real HTTP
// client, so both must be in place before the first fetch. A download runs only while the loop is
// stepped, and processFlags.photosDownloading tells when it has ended. Two tests swap in a
// recording client instead, to check which requests are made at all.
class ProfilePhotos : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no test tries to download from
    // a server that did not start.
    ASSERT_TRUE(server_.started());
    settings().set("facebookPhotoPrefix", server_.address() + "/v5.0/");
    app().setHttp(std::make_unique<rt::CurlHttp>(loop(), 5000, 100));
  }
  std::filesystem::path kept(const std::string& id) const { return documents() / (id + ".jpeg"); }
  // Fetches the picture of `id` and waits for the download to end, in real time.
  void fetch(const std::string& id) {
    getFBphoto(id, "Ruth");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits for every pending picture, not only `id`. When the picture is already kept nothing is
    // pending and the loop ends at once; a download that hangs fails the check below after ten
    // real seconds instead of blocking the run.
    while (!processFlags.photosDownloading.empty() && std::chrono::steady_clock::now() < deadline) {
      // The loop is stepped by hand while the server answers in real time, so each pass also
      // sleeps briefly to let the transfer get on.
      advance(16);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(processFlags.photosDownloading.empty()) << "the download did not end";
  }
  // What the downloads left in the documents folder (the device's own identifier file aside),
  // by name.
  std::vector<std::string> downloadedFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(documents())) {
      if (entry.path().filename() != ".device-id") names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order, so the names are sorted before tests compare
    // them with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Each test gets a new fixture object and so its own server, which is why request counts start
  // from zero.
  LocalHttpServer server_;
};

TEST_F(ProfilePhotos, AWholePictureIsKeptUnderItsIdAndShownInsteadOfTheDefault) {
  const std::string picture = jpegPicture(50, 50);
  server_.setBody("/v5.0/1234567890/picture", picture);
  fetch("1234567890");
  ASSERT_TRUE(std::filesystem::exists(kept("1234567890")));
  EXPECT_EQ(rt::readWholeFile(kept("1234567890")), picture);

  auto group = display().newGroup();
  auto photo = showFBphoto("1234567890", group.get(), 10, 20, 44);
  EXPECT_EQ(photo->path, kept("1234567890").string());
  EXPECT_EQ(photo->parent(), group.get());
  EXPECT_FLOAT_EQ(photo->x, 10);
  EXPECT_FLOAT_EQ(photo->y, 20);
  // The single size argument, 44, sets both sides, whatever the 50 by 50 of the picture itself.
  EXPECT_FLOAT_EQ(photo->width, 44);
  EXPECT_FLOAT_EQ(photo->height, 44);

  fetch("1234567890");  // kept pictures are never fetched again
  EXPECT_EQ(server_.requestsFor("/v5.0/1234567890/picture"), 1);
}

TEST_F(ProfilePhotos, FailedPartialOversizedOrNonPictureDownloadsLeaveNoFileAndTheDefaultShows) {
  const std::string picture = jpegPicture(50, 50);
  // Each case is a whole raw answer, so that its headers and body can disagree. Without a length,
  // the closed connection is a regular end of the body, so only the picture's content can show
  // that 600 bytes are not all of it. The last two cases exceed their limit by exactly one: a real
  // picture padded to kMaxPhotoBytes + 1, and a PNG kMaxPhotoSide + 1 wide.
  const struct {
    const char* what;
    std::string raw;
  } cases[] = {
      {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found"},
      {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(picture.size()) + "\r\n\r\n" +
                        picture.substr(0, picture.size() / 2)},
      {"cut short without a length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + picture.substr(0, 600)},
      {"a web page", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 13\r\n\r\n<html></html>"},
      {"too many bytes", "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kMaxPhotoBytes + 1) + "\r\n\r\n" +
                             picture + std::string(kMaxPhotoBytes + 1 - picture.size(), '\0')},
      {"too many pixels",
       "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(pngPicture(kMaxPhotoSide + 1, 2).size()) + "\r\n\r\n" +
           pngPicture(kMaxPhotoSide + 1, 2)},
  };
  // Cases use ids 101 to 106, a new one each time, so no case meets what an earlier one left
  // behind.
  int id = 100;
  for (const auto& c : cases) {
    const std::string facebookId = std::to_string(++id);
    server_.setRaw("/v5.0/" + facebookId + "/picture", c.raw);
    fetch(facebookId);
    // One request proves that the answer was refused after it came, not that the picture was never
    // asked for.
    EXPECT_EQ(server_.requestsFor("/v5.0/" + facebookId + "/picture"), 1) << c.what;
    EXPECT_FALSE(std::filesystem::exists(kept(facebookId))) << c.what;
    auto group = display().newGroup();
    EXPECT_EQ(showFBphoto(facebookId, group.get(), 0, 0, 30)->path, kDefaultPhoto) << c.what;
  }
  EXPECT_EQ(downloadedFiles(), std::vector<std::string>{}) << "no temporary or partial file is left behind";

  server_.setBody("/v5.0/101/picture", picture);  // the next try after a failure downloads again
  // Id 101 was the "not found" case, so a failed id must not stay marked as done or as still
  // downloading.
  fetch("101");
  EXPECT_TRUE(std::filesystem::exists(kept("101")));
}

TEST_F(ProfilePhotos, RedirectsAreFollowedAFewHopsToAnAllowedAddressAndOnlyAPictureIsKept) {
  const std::string picture = jpegPicture(40, 40);
  server_.setBody("/cdn/picture.jpg", picture);
  server_.setBody("/cdn/page.html", "<html><body>Log in to see this picture</body></html>", "text/html");
  for (int hop = 1; hop <= 3; ++hop) {  // /hop/1 leads on to /hop/2 …, /hop/3 to the picture
    const std::string next = hop < 3 ? "/hop/" + std::to_string(hop + 1) : "/cdn/picture.jpg";
    server_.setRaw("/hop/" + std::to_string(hop),
                   "HTTP/1.1 302 Found\r\nLocation: " + next + "\r\nContent-Length: 0\r\n\r\n");
  }
  // The picture address itself answers with a redirect, and that one counts. From /hop/2 the way
  // is /hop/2, /hop/3, picture: three redirects, just allowed. From /hop/1 it is four, and the
  // last is not followed.
  const struct {
    const char* what;
    std::string location;
    bool kept;
  } cases[] = {
      {"one hop to the picture host", server_.address() + "/cdn/picture.jpg", true},
      {"three redirects", "/hop/2", true},
      {"four redirects, one too many", "/hop/1", false},
      {"plain HTTP elsewhere", "http://pictures.tessaly.example/cdn/picture.jpg", false},
      {"a page instead of a picture", "/cdn/page.html", false},
  };
  // Ids run from 201 in the order of the table, so the two kept files at the end are 201 and 202;
  // reordering the cases changes that list.
  int id = 200;
  for (const auto& c : cases) {
    const std::string facebookId = std::to_string(++id);
    server_.setRaw("/v5.0/" + facebookId + "/picture",
                   "HTTP/1.1 302 Found\r\nLocation: " + c.location + "\r\nContent-Length: 0\r\n\r\n");
    fetch(facebookId);
    EXPECT_EQ(std::filesystem::exists(kept(facebookId)), c.kept) << c.what;
    auto group = display().newGroup();
    EXPECT_EQ(showFBphoto(facebookId, group.get(), 0, 0, 30)->path, c.kept ? kept(facebookId).string() : kDefaultPhoto)
        << c.what;
  }
  EXPECT_EQ(server_.requestsFor("/cdn/picture.jpg"), 2) << "the address outside this machine is never asked";
  EXPECT_EQ(downloadedFiles(), (std::vector<std::string>{"201.jpeg", "202.jpeg"}));
}

TEST_F(ProfilePhotos, APictureShownWhileItsDownloadIsUnderWayTakesItOnArrival) {
  server_.setBody("/v5.0/301/picture", pngPicture(20, 20), "image/png");
  auto group = display().newGroup();
  getFBphoto("301", "Ruth");
  getFBphoto("302", "Ruth");  // nothing there: the default stays
  // The loop has not been stepped since the downloads were asked for, so these photos are created
  // while both are still pending.
  auto arriving = showFBphoto("301", group.get(), 0, 0, 30);
  auto missing = showFBphoto("302", group.get(), 0, 0, 30);
  // A second view of the same picture, taken off the screen before the download ends; the arrival
  // must cope with a listener that is gone.
  auto gone = showFBphoto("301", group.get(), 0, 0, 30);
  EXPECT_EQ(arriving->path, kDefaultPhoto);
  gone->removeSelf();
  // Asks for 301 again while it is on its way, which adds no second download, then steps the loop
  // until 302 has ended too.
  fetch("301");
  EXPECT_EQ(arriving->path, kept("301").string());
  EXPECT_EQ(missing->path, kDefaultPhoto);
}

TEST_F(ProfilePhotos, IdsThatAreNotDigitsOrAreZeroDownloadNothing) {
  auto fake = std::make_unique<rt::FakeHttp>(loop());
  // The reference is taken before ownership moves to the app, so the recorded requests can still
  // be read afterwards.
  rt::FakeHttp& http = *fake;
  app().setHttp(std::move(fake));
  // The id becomes part of both the address and the file name, so "../12" and "12/34" would point
  // elsewhere. The last entry has 33 digits and is refused although it is all digits and not zero.
  for (const char* id :
       {"", "0", "000000", "12a4", "../12", "12/34", "1 2", "-5", "123456789012345678901234567890123"}) {
    getFBphoto(id, "Ruth");
    auto group = display().newGroup();
    EXPECT_EQ(showFBphoto(id, group.get(), 0, 0, 30)->path, kDefaultPhoto) << id;
  }
  EXPECT_TRUE(http.requests().empty());
}

TEST_F(ProfilePhotos, OnlyHttpsOrThisMachineIsAskedAndTheHostIsTheSetting) {
  auto fake = std::make_unique<rt::FakeHttp>(loop());
  rt::FakeHttp& http = *fake;
  app().setHttp(std::move(fake));
  settings().set("facebookPhotoPrefix", "http://pictures.example/v5.0/");
  getFBphoto("42", "Ruth");
  settings().set("facebookPhotoPrefix", "ftp://pictures.example/v5.0/");
  getFBphoto("42", "Ruth");
  EXPECT_TRUE(http.requests().empty());
  settings().set("facebookPhotoPrefix", "https://pictures.example/v5.0/");
  // The same id was refused twice above, so a refused call must not leave it marked as
  // downloading, or this one would be dropped.
  getFBphoto("42", "Ruth");
  getFBphoto("42", "Ruth");  // already on its way: asked once
  ASSERT_EQ(http.requests().size(), 1u);
  EXPECT_EQ(http.requests()[0].url, "https://pictures.example/v5.0/42/picture");
  EXPECT_EQ(http.requests()[0].followRedirects, 3);
  EXPECT_EQ(http.requests()[0].maxBodyBytes, kMaxPhotoBytes);
}

TEST_F(ProfilePhotos, AKeptFileThatNoLongerDecodesShowsTheDefault) {
  // Written directly, past the checks a download goes through, so showing the photo has to test
  // the file itself. An empty result means the write succeeded.
  ASSERT_EQ(rt::writeWholeFileAtomic(kept("77"), "damaged"), "");
  auto group = display().newGroup();
  EXPECT_EQ(showFBphoto("77", group.get(), 0, 0, 30)->path, kDefaultPhoto);
}

}  // namespace
}  // namespace tessaly::testing
