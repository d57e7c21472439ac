#pragma once
// What an IM user name says about the peer behind it. The IM service knows nothing of
// doctors and patients, so the application reads the kind of peer from the first
// characters of the name and the peer's server identifier from the rest; every screen
// that opens, names or routes a conversation goes by these rules.

#include <string>
#include <string_view>

namespace ImName {

// The message assistant's account: a friend of every doctor, a doctor by its first letter.
inline constexpr const char* kAssistant = "doctor_assistant";

// The IM name of the doctor `pid`: "did_" and the identifier.
std::string doctor(std::string_view pid);

// The first character: "d" a doctor (the assistant too), "u" a patient, anything else a
// conversation of the question area. An empty name is none of them.
bool isDoctor(std::string_view name);
bool isPatient(std::string_view name);
bool isQuestionArea(std::string_view name);
bool isAssistant(std::string_view name);

// The three-letter prefixes: a colleague's name card opens for "did", a patient's page for
// "uid"; a "qid" conversation is not opened from the message tab's main list.
bool opensNameCard(std::string_view name);
bool opensPatientPage(std::string_view name);
bool isQuestionAreaConversation(std::string_view name);

// The peer's identifier on the API server: the name after its first four characters
// ("uid_3001" gives "3001"); empty for a name of four characters or fewer.
std::string serverId(std::string_view name);

// How a peer is named when nobody wrote a personal name: "用户" and its identifier.
std::string displayName(std::string_view serverId);

}  // namespace ImName
