#pragma once
// One row of the message assistant: the summary row of the message tab, a notice type of
// the assistant's list, or one notice of a type; each fills the fields it shows.

#include <cstdint>
#include <string>

struct MessageAssistantModel {
  // The latest notice's time, in seconds or milliseconds since 1970 (summary and type rows).
  std::int64_t timestamp = 0;
  // A notice's time text as the server sends it (notice rows).
  std::string createtime;
  std::string detail;
  // Sent back as "type" when the notices of the type are asked for.
  int type = 0;
  // The type's name, or a notice's title.
  std::string title;
  int msgnum = 0;
  // A notice's text.
  std::string content;
  // The picture of a type row.
  std::string icon;
};
