/*
 * Joins a configured address and a suffix and asks the browser to open the result; an empty
 * setting never reaches openURL, and either failure ends in the same alert and false.
 */
#include "ui/outside_page.h"

#include "base/alerts.h"
#include "base/diagnostics.h"
#include "base/settings.h"
#include "runtime/native/native.h"
#include "runtime/runtime.h"

namespace tessaly {

bool openOutsidePage(TextSetting key, const std::string& suffix) {
  const std::string base = settings().text(key);
  if (!base.empty() && rt::app().native().openURL(base + suffix)) {
    zprint('T', "gotoURL ", base + suffix);
    return true;
  }
  zprint('T', "gotoURL refused: setting ", kSettingTable[key.index].name, " = \"", base, "\"");
  showAlert("Message", "This page cannot be opened right now.", {"Okay"});
  return false;
}

}  // namespace tessaly
