/*
 * The key's text is looked up at the moment of the call.
 */
#include "Messaging/EMVoiceError.h"

#include "base/LocalizedStrings.h"

namespace EMVoiceError {

media::Error make(const char* key, int code) { return media::Error{base::localizedString(key), code, "", ""}; }

}  // namespace EMVoiceError
