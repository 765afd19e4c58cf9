/*
 * Creates the Shell Folders key and its parents where missing, and sets Personal to the documents
 * directory unless the value already exists.
 */
#include "platform/kernel/locations.h"
#include "platform/registry/hive_store.h"
#include "platform/registry/registry.h"

namespace orvella {

void AddUserDefaults(RegNode& root) {
    RegNode* key = &root;
    for (const char* part :
         {"Software", "Microsoft", "Windows", "CurrentVersion", "Explorer", "Shell Folders"})
        key = &key->AddChild(part);
    // The added zero is stored as part of the string's data.
    if (!key->Value("Personal"))
        key->SetValue("Personal", REG_SZ, DocumentsDir() + '\0');
}

} // namespace orvella
