// Writing a file so that a crash, a full disk or a failed archive never leaves
// half a file behind: the content goes to a temporary file in the same folder,
// which replaces the old file only once it has been written and flushed whole.
#pragma once

#include <functional>
#include <ostream>
#include <string>

// Calls write with a stream on a temporary file next to path; when write
// returns true and the stream is still good after closing, the temporary file
// is renamed over path. Otherwise the temporary file is removed, path is left
// as it was and the result is false. error (if given) receives the reason.
bool writeFileAtomically(const std::string& path, const std::function<bool(std::ostream&)>& write,
                         std::string* error = nullptr);
