// File type managers: named, and counted while they live.
#include "FTM/FileTypeManager.hpp"

#include <atomic>

namespace FTM {

namespace {

std::atomic<UInt32> liveManagers{0};

}  // namespace

FileTypeManager::FileTypeManager(const char* name) : name_(name != nullptr ? name : "") { ++liveManagers; }

FileTypeManager::~FileTypeManager() { --liveManagers; }

UInt32 FileTypeManager::GetLiveCount() { return liveManagers.load(); }

}  // namespace FTM
