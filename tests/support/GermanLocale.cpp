#include "GermanLocale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace beugung::testsupport {

namespace {

constexpr const char* German = "de_DE.UTF-8";

bool WritesDecimalComma()
{
    const std::lconv* conventions = std::localeconv();
    return conventions && std::strcmp(conventions->decimal_point, ",") == 0;
}

// Single quotes for the shell; the folder is the build tree's.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

GermanNumericLocale::GermanNumericLocale(const std::string& privateFolder)
{
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    savedNumeric_ = current ? current : "C";
    if (const char* locPath = std::getenv("LOCPATH")) {
        hadLocPath_ = true;
        savedLocPath_ = locPath;
    }

    if (std::setlocale(LC_NUMERIC, German) && WritesDecimalComma())
        return;

    // Not installed system-wide: compile it from the locale sources of the
    // package "locales". localedef warns about details of some sources and
    // then exits with 1 although it wrote the locale, hence -c and the check
    // of the result below.
    namespace fs = std::filesystem;
    const fs::path target = fs::path(privateFolder) / German;
    std::error_code ignored;
    if (!fs::exists(target / "LC_NUMERIC", ignored)) {
        fs::create_directories(privateFolder, ignored);
        const std::string command = "localedef -c -i de_DE -f UTF-8 " + Quoted(target.string()) + " >/dev/null 2>&1";
        [[maybe_unused]] const int status = std::system(command.c_str());
    }
    if (!fs::exists(target / "LC_NUMERIC", ignored)) {
        failure_ = std::string(German) + " is not installed and localedef could not build it in " + privateFolder +
                   " (the package \"locales\" provides both; ./dev installs it)";
        return;
    }
    ::setenv("LOCPATH", privateFolder.c_str(), 1);
    changedLocPath_ = true;
    if (!std::setlocale(LC_NUMERIC, German))
        failure_ = std::string("setlocale refused ") + German + " from " + privateFolder;
    else if (!WritesDecimalComma())
        failure_ = std::string(German) + " from " + privateFolder + " has no decimal comma";
}

GermanNumericLocale::~GermanNumericLocale()
{
    if (changedLocPath_) {
        if (hadLocPath_)
            ::setenv("LOCPATH", savedLocPath_.c_str(), 1);
        else
            ::unsetenv("LOCPATH");
    }
    std::setlocale(LC_NUMERIC, savedNumeric_.c_str());
}

}  // namespace beugung::testsupport
