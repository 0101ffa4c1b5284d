#pragma once
// Emscripten's OpenAL (over Web Audio) ships no alext.h. The names the game uses from it are
// here; their extensions report as absent there, so the calls behind them are never made.
#include <AL/alc.h>

// ALC_EXT_disconnect
#define ALC_CONNECTED 0x313
// ALC_EXT_EFX: a context attribute emscripten's OpenAL refuses (the device opens without it)
#define ALC_MAX_AUXILIARY_SENDS 0x20003
