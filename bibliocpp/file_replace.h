// Replacing a file's contents so that a failure never costs the old text.
#ifndef FILE_REPLACE_H
#define FILE_REPLACE_H

#include <string>

// Writes data as the new contents of file: through symbolic links to their
// target, only over a regular file that has write permission (mode bits,
// so also for root), and by a complete temporary file beside the target
// (TARGET.XXXXXX, or a shorter name where the folder's name limit leaves
// no room for that), synced and renamed over it. 0 when written; otherwise 1 with the reason
// in why, the old file as it was and no temporary file left.
int replace_file(std::string const& file, std::string const& data, std::string& why);

#endif
