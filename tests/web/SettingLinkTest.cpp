// The settings in the page's address: what a link may carry, what it refuses
// and with which note, and the fragment the page writes back.
#include "SettingLink.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace beugung::link {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The detector is written in degrees but held in tenths, so "50.7" becomes 507, while volts and
// incidence stay whole numbers. The last field, the inner potential, stays empty because no entry
// names it.
TEST(SettingLinkTest, ReadsEverySettingInTheWindowsUnits)
{
    const ReadLink read = Read({{"spannung", "54"}, {"einfall", "0"}, {"detektor", "50.7"},
                                {"kristall", "oberflaeche"}, {"empfindlichkeit", "hoch"}});
    EXPECT_TRUE(read.notes.empty());
    EXPECT_EQ(read.setting, (WindowSetting{54, 0, 507, true, Sensitivity::High, std::nullopt}));
}

// A setting the link doesn't name comes back as an empty optional, not as a default value, so the
// caller can tell "not given" from 0 or false. An empty link therefore equals a default
// WindowSetting.
TEST(SettingLinkTest, AnySubsetLeavesTheRestAlone)
{
    const ReadLink read = Read({{"spannung", "64"}, {"detektor", "45.3"}});
    EXPECT_TRUE(read.notes.empty());
    EXPECT_EQ(read.setting, (WindowSetting{64, std::nullopt, 453, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(Read({}).setting, WindowSetting{});
}

TEST(SettingLinkTest, NumbersAtTheirEdgesAndInOtherSpellings)
{
    struct Case {
        const char* key;
        const char* text;
        // In the setting's own unit: volts, whole degrees of incidence, or tenths of a degree for
        // the detector.
        int held;
    };
    // Both ends of each range count as allowed. A fraction of zeros is still a whole number
    // (54.0), a trailing zero adds no finer step (45.30 is 453), and a comma serves as the decimal
    // point. For -0.1 the whole part is 0, so the sign has to be kept apart from it to give -1.
    const Case cases[] = {
        {"spannung", "8", 8},      {"spannung", "640", 640},  {"spannung", "54.0", 54}, {"spannung", "+54", 54},
        {"einfall", "90", 90},     {"einfall", "0", 0},       {"detektor", "-90", -900}, {"detektor", "90", 900},
        {"detektor", "-0.1", -1},  {"detektor", "50,7", 507}, {"detektor", "45.30", 453},
    };
    for (const Case& c : cases) {
        const ReadLink read = Read({{c.key, c.text}});
        const WindowSetting& s = read.setting;
        // Any key other than the first two is looked up in the detector, so a case with a new key
        // needs its own branch here.
        const std::optional<int> got = std::string(c.key) == "spannung" ? s.voltage
                                       : std::string(c.key) == "einfall" ? s.incidence
                                                                          : s.detector;
        EXPECT_EQ(got, c.held) << c.key << "=" << c.text;
        EXPECT_TRUE(read.notes.empty()) << c.key << "=" << c.text;
    }
}

TEST(SettingLinkTest, RefusedValuesAreLeftOutWithAGermanNote)
{
    struct Case {
        const char* key;
        const char* text;
        const char* note;
    };
    // Each row fails for its own reason: out of range, a fraction where whole numbers are
    // required, a step finer than a tenth (50.75), no number at all, no digit after the point
    // (5.), a number too large for a 32-bit int, or a word in the wrong case (HOCH). An unknown
    // key gets a different note, without a list of allowed values. The escapes are the German
    // quotation marks.
    const Case cases[] = {
        {"spannung", "9999", "\u201Espannung=9999\u201C ignoriert (erlaubt: ganze Volt von 8 bis 640)"},
        {"spannung", "7", "\u201Espannung=7\u201C ignoriert (erlaubt: ganze Volt von 8 bis 640)"},
        {"spannung", "54.5", "\u201Espannung=54.5\u201C ignoriert (erlaubt: ganze Volt von 8 bis 640)"},
        {"einfall", "91", "\u201Eeinfall=91\u201C ignoriert (erlaubt: ganze Grad von 0 bis 90)"},
        {"detektor", "50.75",
         "\u201Edetektor=50.75\u201C ignoriert (erlaubt: Grad von -90 bis 90 in Schritten von 0,1)"},
        {"detektor", "abc", "\u201Edetektor=abc\u201C ignoriert (erlaubt: Grad von -90 bis 90 in Schritten von 0,1)"},
        {"detektor", "", "\u201Edetektor=\u201C ignoriert (erlaubt: Grad von -90 bis 90 in Schritten von 0,1)"},
        {"detektor", "5.", "\u201Edetektor=5.\u201C ignoriert (erlaubt: Grad von -90 bis 90 in Schritten von 0,1)"},
        {"detektor", "99999999999", "\u201Edetektor=99999999999\u201C ignoriert (erlaubt: Grad von -90 bis 90 in "
                                    "Schritten von 0,1)"},
        {"kristall", "flach", "\u201Ekristall=flach\u201C ignoriert (erlaubt: oberflaeche oder raum)"},
        {"empfindlichkeit", "HOCH", "\u201Eempfindlichkeit=HOCH\u201C ignoriert (erlaubt: hoch, mittel oder niedrig)"},
        {"farbe", "rot", "\u201Efarbe=rot\u201C ignoriert (unbekannte Angabe)"},
    };
    for (const Case& c : cases) {
        // The good entry stands after the refused one, so this also shows that reading goes on
        // past a refusal.
        const ReadLink read = Read({{c.key, c.text}, {"einfall", "30"}});
        // Comparing the whole list also proves that there is exactly one note.
        EXPECT_EQ(read.notes, std::vector<std::string>{c.note}) << c.key << "=" << c.text;
        // The rest of the link still counts, and nothing of the refused entry.
        EXPECT_EQ(read.setting.incidence, 30);
        // Each optional is tested for holding a value, not for the value itself, so a stray 0 or
        // false would fail here too.
        EXPECT_FALSE(read.setting.voltage || read.setting.detector || read.setting.surfaceOnly ||
                     read.setting.sensitivity)
            << c.key << "=" << c.text;
    }
}

TEST(SettingLinkTest, TheInnerPotentialInTenthsOfAVolt)
{
    struct Case {
        const char* text;
        std::optional<int> tenths;  // nothing: refused
    };
    // Both bounds, 0 and 30, are accepted; 30.1 and -1 lie just outside them, and 12.95 falls
    // between two tenths. "0" must give a held 0, which differs from nothing.
    const Case cases[] = {{"12.9", 129}, {"12,9", 129}, {"0", 0}, {"30", 300}, {"30.0", 300}, {"0.1", 1},
                          {"30.1", std::nullopt}, {"-1", std::nullopt}, {"12.95", std::nullopt},
                          {"nickel", std::nullopt}};
    for (const Case& c : cases) {
        const ReadLink read = Read({{"potential", c.text}});
        EXPECT_EQ(read.setting.innerPotential, c.tenths) << c.text;
        if (c.tenths)
            EXPECT_TRUE(read.notes.empty()) << c.text;
        else
        {
            // The note quotes the refused text as it was given, so the expected one is put
            // together from the case.
            std::string note = "\u201Epotential=";
            note.append(c.text).append("\u201C ignoriert (erlaubt: Volt von 0 bis 30 in Schritten von 0,1)");
            EXPECT_EQ(read.notes, std::vector<std::string>{note});
        }
    }
    // Written only while it is not 0, so that the links of before stay as they were.
    EXPECT_EQ(Fragment(54, 0, 507, false, Sensitivity::High, 129),
              "spannung=54&einfall=0&detektor=50.7&kristall=raum&empfindlichkeit=hoch&potential=12.9");
    // Passing 0 and leaving the last argument out must give the same text.
    EXPECT_EQ(Fragment(54, 0, 507, false, Sensitivity::High, 0), Fragment(54, 0, 507, false, Sensitivity::High));
}

// Both entries of each pair are valid, so only their order decides which one holds.
TEST(SettingLinkTest, TheLaterOfTwoEntriesCounts)
{
    EXPECT_EQ(Read({{"kristall", "raum"}, {"kristall", "oberflaeche"}}).setting.surfaceOnly, true);
    EXPECT_EQ(Read({{"empfindlichkeit", "niedrig"}, {"empfindlichkeit", "mittel"}}).setting.sensitivity,
              Sensitivity::Medium);
}

TEST(SettingLinkTest, TheFragmentReadsBackToTheSameSetting)
{
    EXPECT_EQ(Fragment(54, 0, 507, true, Sensitivity::High),
              "spannung=54&einfall=0&detektor=50.7&kristall=oberflaeche&empfindlichkeit=hoch");
    // A whole number of degrees is written without a decimal: -900 tenths become -90, where 507
    // became 50.7.
    EXPECT_EQ(Fragment(640, 90, -900, false, Sensitivity::Low),
              "spannung=640&einfall=90&detektor=-90&kristall=raum&empfindlichkeit=niedrig");
    // The detector at -1 is a tenth below zero; a sign lost in writing would read back as 1.
    const std::string fragment = Fragment(8, 33, -1, false, Sensitivity::Medium);
    Entries entries;
    std::size_t from = 0;
    while (from < fragment.size()) {
        // After the last '&' find returns npos, which min cuts down to the length, so the last
        // entry ends with the text and the next start lies beyond it, ending the loop.
        const std::size_t end = std::min(fragment.find('&', from), fragment.size());
        const std::string entry = fragment.substr(from, end - from);
        const std::size_t equals = entry.find('=');
        // Relies on every entry having an '='; without one, equals + 1 would wrap to 0 and the
        // whole entry would become both key and value.
        entries.emplace_back(entry.substr(0, equals), entry.substr(equals + 1));
        from = end + 1;
    }
    const ReadLink read = Read(entries);
    EXPECT_TRUE(read.notes.empty());
    // The inner potential was 0 and so was not written; it comes back as not given rather than as
    // 0.
    EXPECT_EQ(read.setting, (WindowSetting{8, 33, -1, false, Sensitivity::Medium, std::nullopt}));
}

}  // namespace
}  // namespace beugung::link
