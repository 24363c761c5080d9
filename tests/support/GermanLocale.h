// The German locale for the C library, for tests that must see what a German
// system does (a comma as decimal separator).
#pragma once

#include <string>

namespace beugung::testsupport {

// While it lives, LC_NUMERIC is German (de_DE.UTF-8). It takes the system's
// locale where that is installed (./dev generates it); otherwise it compiles
// one with localedef into `privateFolder` and points LOCPATH there. The
// destructor restores the previous LC_NUMERIC and LOCPATH.
//
// Failure() is empty when the C library now really writes a decimal comma,
// otherwise it says why not; a test should fail then rather than pass with
// the C locale.
class GermanNumericLocale {
public:
    explicit GermanNumericLocale(const std::string& privateFolder);
    ~GermanNumericLocale();
    GermanNumericLocale(const GermanNumericLocale&) = delete;
    GermanNumericLocale& operator=(const GermanNumericLocale&) = delete;

    const std::string& Failure() const { return failure_; }

private:
    std::string savedNumeric_;
    bool hadLocPath_ = false;
    std::string savedLocPath_;
    bool changedLocPath_ = false;
    std::string failure_;
};

}  // namespace beugung::testsupport
