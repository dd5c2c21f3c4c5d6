/*
 * Replaces ALSA's error handler with one that drops each message, for the whole process.
 */
#include "runtime/platform/sound_system.h"

#include <alsa/asoundlib.h>

namespace rt {

namespace {
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

void keepSoundLibrariesQuiet() { snd_lib_error_set_handler(&ignoreAlsaMessage); }

}  // namespace rt
