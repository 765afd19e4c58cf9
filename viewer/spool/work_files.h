// Listing and deleting the non-empty files of a folder.
#pragma once

#include <string>
#include <vector>

// Fills the list with the folder's non-empty files matching the pattern;
// returns its size. An empty folder or pattern leaves the list as it is.
int ListFiles(const std::string& folder, const std::string& pattern,
              std::vector<std::string>& list);

// Deletes what ListFiles lists; failures are ignored. Empty files stay.
void DeleteFiles(const std::string& folder, const std::string& pattern);
