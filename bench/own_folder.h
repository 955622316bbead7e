// For the benchmarks under Wine that work with files: a folder of their own under the
// temporary folder, the current directory while they run (the editor's main window writes
// its keyword file there), removed at the end with all they made in it.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "platform/win/application.h"

namespace bench {

// Measure's result, run by the application in the folder; 1 when it raised.
inline int RunInOwnFolder(const std::wstring& Prefix,
                          const std::function<int(const std::filesystem::path&)>& Measure) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (Prefix + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    int result = 1;
    {
        TApplication application;
        if (Application->Execute([&] { result = Measure(folder); }) != 0) result = 1;
    }
    std::filesystem::current_path(folder.parent_path());
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}

}  // namespace bench
