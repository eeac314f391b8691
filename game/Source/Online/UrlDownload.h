#pragma once

#include "Platform/HttpDownload.h"

#include <string>

// Fetches the URL into the file at localPath, blocking until the transfer has
// ended, prints how it ended and words a failure for the player: errorText is
// emptied on success, else it holds "URL is invalid", "Website offline",
// "Buffer length invalid, or insufficient memory" or "Other error: " and what
// went wrong. True when localPath holds the whole resource; a failure leaves
// whatever file was there before untouched.
bool DownloadUrlToFile(const std::string& url, const char* localPath, std::string& errorText);
// The same within the given time-outs and size cap.
bool DownloadUrlToFileWithin(const std::string& url, const char* localPath, std::string& errorText,
                             const platform::HttpDownloadLimits& limits);
