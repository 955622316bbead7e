// Where the benchmarks under Wine find the corpus of real documents.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

// $VELMORA_CORPUS when set (a Windows path), else the corpus beside the repository.
inline std::filesystem::path CorpusBesideTheBuild() {
    if (const char* overridden = std::getenv("VELMORA_CORPUS")) return overridden;
    wchar_t exe[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    // <root>/build/windows/<bench>.exe; the corpus is <root>/../shared/corpus.
    return std::filesystem::path(std::wstring(exe, length)).parent_path() / ".." / ".." / ".." /
           "shared" / "corpus";
}

}  // namespace bench
