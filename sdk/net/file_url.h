#pragma once
// file:// links to local files, made and read the same way on the desktop and
// in the page. A path goes into a link percent-encoded, so a folder with a
// space, a '%', a '#' or a '?' in its name still names that folder; a link is
// read back as RFC 8089 has it: no host or "localhost", then an absolute path.

#include <string>

namespace busway {

// "file://" and the absolute path, every byte but letters, digits, "-._~/"
// percent-encoded.
std::string FileUrl(const std::string& absolutePath);

// The local path a file:// link names, decoded; false with `error` set when
// the link is not one to a local file (another host, no path, a broken or
// NUL escape). A query or fragment after the path is not part of it.
bool FileUrlPath(const std::string& url, std::string& path, std::string& error);

}  // namespace busway
