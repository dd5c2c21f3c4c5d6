/*
 * G.page is raised before the save and the delayed command, so a second call with the same page
 * returns at once and sends nothing.
 */
#include "online/report_page.h"

#include "base/diagnostics.h"
#include "online/access_db.h"
#include "runtime/core/trace.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"

namespace tessaly {

void reportPage(int pageNumber) {
  if (G.page.number() >= pageNumber) return;
  zprint('D', "reportPage ", pageNumber);
  rt::trace("page", std::to_string(pageNumber));
  G.page = pageNumber;
  saveGame();
  sendCommandAfter(1, "reportPage");
}

}  // namespace tessaly
