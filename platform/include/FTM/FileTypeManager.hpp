// FTM::FileTypeManager: a named set of file types that file and folder dialogs filter by. A manager
// must live as long as any dialog that uses it; the process keeps a count of live managers. Host
// thread only.
#pragma once

#include <string>

#include "GS/Types.hpp"

namespace FTM {

class FileTypeManager {
public:
    explicit FileTypeManager(const char* name);
    ~FileTypeManager();
    FileTypeManager(const FileTypeManager&) = delete;
    FileTypeManager& operator=(const FileTypeManager&) = delete;

    const std::string& GetName() const { return name_; }

    // File type managers alive in the process.
    static UInt32 GetLiveCount();

private:
    std::string name_;
};

}  // namespace FTM
