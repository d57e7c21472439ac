#pragma once
// The failures of recording and playing voice: an error whose domain is the string
// table's text for its key and whose code tells the failure apart.

#include "media/Error.h"

namespace EMVoiceError {

inline constexpr const char* kRecordTooShortKey = "error.recordTooShort";
inline constexpr const char* kInitRecorderFailKey = "error.initRecorderFail";
inline constexpr const char* kRecordStopingKey = "error.recordStoping";
inline constexpr const char* kRecordNotBeginKey = "error.recordNotBegin";
inline constexpr const char* kNotFoundKey = "error.notFound";
inline constexpr const char* kInitPlayerFailKey = "error.initPlayerFail";
inline constexpr const char* kPlayFailKey = "error.palyFail";

// A recording stopped before the shortest length.
inline constexpr int kRecordTooShort = -100;
// No WAV could be made of a voice file, to play it or after recording it.
inline constexpr int kConvertFail = -101;
// A recording started while one runs.
inline constexpr int kRecordStoping = -102;
// A recording stopped while none runs.
inline constexpr int kRecordNotBegin = -103;
inline constexpr int kNotFound = 1010;
// The recorder or the player cannot be made, or the audio session cannot be switched.
inline constexpr int kInitFail = 1035;
inline constexpr int kPlayFail = 1037;

media::Error make(const char* key, int code);

}  // namespace EMVoiceError
