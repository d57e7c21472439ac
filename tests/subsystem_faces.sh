#!/bin/sh
# A subsystem includes of another only that one's face, <Folder>/<Folder>Screens.h, and the
# common ground: Tool/, the signed-in doctor's records and session, and the window's root.
# Prints every other cross-subsystem include and fails when there is one.
classes="${1:-$(dirname "$0")/../Classes}"
folders="Account Circle Clinic Contacts Jobs Literature Messaging Mine News Patients Questions References Shell"
common='"(Account/(DoctorInfo|PersonalInfo|DoctorIdenTool|AccountKeys|AccountSession)|Shell/AppDelegate)\.h"'
status=0
for folder in $folders Tool; do
  [ -d "$classes/$folder" ] || continue
  found=$(grep -rnoE '#include "(Account|Circle|Clinic|Contacts|Jobs|Literature|Messaging|Mine|News|Patients|Questions|References|Shell)/[A-Za-z0-9_]+\.h"' "$classes/$folder" |
    grep -v "\"$folder/" |
    grep -vE '"([A-Za-z]+)/\1Screens\.h"' |
    grep -vE "$common")
  if [ "$folder" = Tool ]; then
    found=$(grep -rnoE '#include "(Account|Circle|Clinic|Contacts|Jobs|Literature|Messaging|Mine|News|Patients|Questions|References|Shell)/[A-Za-z0-9_]+\.h"' "$classes/$folder")
  fi
  if [ -n "$found" ]; then
    echo "$found"
    status=1
  fi
done
exit $status
