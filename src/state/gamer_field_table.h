#pragma once
// Every field of the gamer record, in the order the repair rule gives the defaults:
//   X(field, default, server column, how the server row mirrors it)
// Defaults: text(...), number(...), startingGold / startingLives (device or simulator pair of
// V), or noDefault for fields that only their writers create. The mirror is Sync (sent and
// restored), Local (stays on the device), ReadOnly (restored, never sent) or SentWhenSet
// (sent only when not empty); `rank` has no column, it comes from the ranking answer.
// This one list makes the members of GamerRecord and the table that drives load, save,
// repair and the server mirror.
#define TESSALY_GAMER_FIELDS(X)                                     \
  X(deviceID, text("none"), "deviceID", Sync)                       \
  X(platform, text("none"), "devicePlatform", Sync)                 \
  X(platformVersion, text("none"), "devicePlatformVersion", Sync)   \
  X(iOSversion, text("0"), "", Local)                               \
  X(deviceManufacturer, text("none"), "deviceManufacturer", Sync)   \
  X(deviceModel, text("none"), "deviceModel", Sync)                 \
  X(deviceDetails, text("none"), "", Local)                         \
  X(deviceArchitecture, text("none"), "deviceArchitecture", Sync)   \
  X(environment, text("none"), "", Local)                           \
  X(systemLocaleLanguage, text("none"), "deviceLanguage", Sync)     \
  X(systemLocaleCountry, text("none"), "deviceCountry", Sync)       \
  X(store, text("none"), "store", Sync)                             \
  X(androidApiLeveloriOSmodel, text("none"), "deviceDetails", Sync) \
  X(level, number(1), "level", Sync)                                \
  X(score, number(0), "score", Sync)                                \
  X(goldCoins, startingGold, "goldCoins", Sync)                     \
  X(lives, startingLives, "lives", Sync)                            \
  X(registration, number(0), "", Local)                             \
  X(buyer, number(0), "buyer", Sync)                                \
  X(lastDayPlayed, text("0"), "", Local)                            \
  X(acceptNotifications, text("no"), "", Local)                     \
  X(lastDayAskedToTurnOnNotifications, text("0"), "", Local)        \
  X(notificationsToken, text("none"), "notificationsToken", Sync)   \
  X(notificationsAccepted, text("no"), "", Local)                   \
  X(gameMusicCounter, number(0), "", Local)                         \
  X(soundOn, number(1), "", Local)                                  \
  X(musicOn, number(1), "", Local)                                  \
  X(DB_id, text("0"), "id", Sync)                                   \
  X(ipAddress, text("none"), "ipAddress", Sync)                     \
  X(ipCountry, text("none"), "ipCountry", Sync)                     \
  X(cityAndState, text("none"), "cityAndState", Sync)               \
  X(longitude, text("none"), "longitude", Sync)                     \
  X(latitude, text("none"), "latitude", Sync)                       \
  X(auth_type, text(""), "auth_type", Sync)                         \
  X(fbLoginAttempts, number(0), "fbLoginAttempts", Sync)            \
  X(firstName, text("none"), "firstName", Sync)                     \
  X(lastName, text("none"), "lastName", Sync)                       \
  X(nickName, text("none"), "nickName", Sync)                       \
  X(email, text("none"), "email", Sync)                             \
  X(emailConfirmation, text(""), "", Local)                         \
  X(facebook_ID, text("0"), "facebook_ID", Sync)                    \
  X(agreeToTerms, text("not yet"), "", Local)                       \
  X(rating, text("none"), "rating", Sync)                           \
  X(rank, text("0"), "", Local)                                     \
  X(share, text(""), "share", ReadOnly)                             \
  X(clickedKnowGod, text(""), "clickedKnowGod", Sync)               \
  X(clickedJFP, text(""), "clickedJFP", Sync)                       \
  X(clickedZVN, text(""), "clickedZVN", Sync)                       \
  X(translation, text("NASB"), "", Local)                           \
  X(clickedAd, text(""), "clickedAd", Sync)                         \
  X(iOSplayerID, text(""), "iOSplayerID", Sync)                     \
  X(iOSplayerName, text(""), "iOSplayerName", Sync)                 \
  X(gamerID, text("0"), "", Local)                                  \
  X(amountSpent, text("0"), "amountSpent", Sync)                    \
  X(bestFinishedAccuracy, number(0), "bestFinishedAccuracy", Sync)  \
  X(page, number(0), "page", Sync)                                  \
  X(lastLocalNotificationID, text("none"), "", Local)               \
  X(phoneHasNotch, text("NO"), "", Local)                           \
  X(supportUs, text(""), "supportUs", SentWhenSet)                  \
  X(accuracy, number(0), "accuracy", Sync)                          \
  X(numberOfBlanksAttempted, number(0), "blanksAttempted", Sync)    \
  X(numberOfBlanksFilledCorrectly, number(0), "blanksFilled", Sync) \
  X(bookNumber, number(43), "bookNumber", Sync)                     \
  X(chapter, number(1), "chapter", Sync)                            \
  X(verse, number(1), "verse", Sync)                                \
  X(screensPlayed, number(0), "screensPlayed", Sync)                \
  X(bibleNavigationUnlocked, number(2), "", Local)                  \
  X(hourglassClicks, number(0), "", Local)                          \
  X(triviaEncouragementCounter, number(0), "", Local)               \
  X(localNotifications, noDefault, "", Local)                       \
  X(lastLevelRequestedSupport, noDefault, "", Local)                \
  X(createdServerRecord, noDefault, "", Local)                      \
  X(offeredDB_id, noDefault, "", Local)                             \
  X(getRewardForRegistration, noDefault, "", Local)                 \
  X(readAloud, number(0), "", Local)                                \
  X(calmCountdown, number(0), "", Local)                            \
  X(learningAids, number(0), "", Local)                             \
  X(plainAnswers, number(0), "", Local)
