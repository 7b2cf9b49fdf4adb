#pragma once
// Qt's notes about the environment (a missing runtime directory, say) are not the user's business
// on the command line; stderr carries the tool's own one-line messages. Only Qt's critical and
// fatal messages still reach it.
void installQuietMessages();
