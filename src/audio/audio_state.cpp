/*
 * Holds the audio layer's one shared state, rebuilt whole on reset.
 */
#include "audio/audio_state.h"

namespace tessaly {

AudioState audioState;

void resetAudioState() { audioState = AudioState{}; }

}  // namespace tessaly
