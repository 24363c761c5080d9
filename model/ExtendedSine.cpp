/*
 * Builds, while the program is compiled, the sine and cosine table that the staged evaluation in
 * ExtendedSine.h looks up. QuarterPeriod holds the only stored numbers; SineAtStep folds a step
 * number onto it, and BuildTable calls SineAtStep twice per entry, the second time a quarter
 * period on for the cosine. The finished Table is constant, so SmallTerms and Combine read it with
 * no set-up call before them. The header has to come before the #ifdef, because it decides whether
 * BEUGUNG_EXTENDED_SINE is defined; without that macro nothing here is compiled and the sine is
 * std::sin.
 */
#include "ExtendedSine.h"

#ifdef BEUGUNG_EXTENDED_SINE

namespace beugung::extended_sine {

namespace {

// A value kept as the unevaluated sum hi + lo. The parts must stay apart: lo is at most half a
// unit in the last place of hi, so adding them in double precision would give back hi alone. In
// entry 64 that unit is 2^-53 and lo is about -0.44 of it.
struct DoubleDouble {
    double hi;
    // Carries its own sign, negative where hi was rounded up, so a change of sign has to negate
    // both parts.
    double lo;
};

// sin(j pi / 256) for j = 0 .. 128 (the first quarter period): hi is the double
// nearest the value, lo the double nearest sin - hi, both from a 300-bit
// evaluation. The rest of the period follows by symmetry, which only moves
// entries and flips signs, so every entry stays exact to its 106 bits.
constexpr DoubleDouble QuarterPeriod[TableSize / 4 + 1] = {
    {0x0.0p+0, 0x0.0p+0},  // 0
    {0x1.921d1fcdec784p-7, 0x1.9878ebe836d9dp-61},  // 1
    {0x1.92155f7a3667ep-6, -0x1.b1d63091a0130p-64},  // 2
    {0x1.2d865759455cdp-5, 0x1.686f65ba93ac0p-61},  // 3
    {0x1.91f65f10dd814p-5, -0x1.912bd0d569a90p-61},  // 4
    {0x1.f656e79f820e0p-5, -0x1.2e1ebe392bffep-61},  // 5
    {0x1.2d52092ce19f6p-4, -0x1.9a088a8bf6b2cp-59},  // 6
    {0x1.5f6d00a9aa419p-4, -0x1.f4022d03f6c9ap-59},  // 7
    {0x1.917a6bc29b42cp-4, -0x1.e2718d26ed688p-60},  // 8
    {0x1.c3785c79ec2d5p-4, -0x1.4f39df133fb21p-61},  // 9
    {0x1.f564e56a9730ep-4, 0x1.a2704729ae56dp-59},  // 10
    {0x1.139f0cedaf577p-3, -0x1.523434d1b3cfap-57},  // 11
    {0x1.2c8106e8e613ap-3, 0x1.13000a89a11e0p-58},  // 12
    {0x1.45576b1293e5ap-3, -0x1.285a24119f7b1p-58},  // 13
    {0x1.5e214448b3fc6p-3, 0x1.531ff779ddac6p-57},  // 14
    {0x1.76dd9de50bf31p-3, 0x1.1d5eeec501b2fp-57},  // 15
    {0x1.8f8b83c69a60bp-3, -0x1.26d19b9ff8d82p-57},  // 16
    {0x1.a82a025b00451p-3, -0x1.87905ffd084adp-57},  // 17
    {0x1.c0b826a7e4f63p-3, -0x1.af1439e521935p-62},  // 18
    {0x1.d934fe5454311p-3, 0x1.75b92277107adp-57},  // 19
    {0x1.f19f97b215f1bp-3, -0x1.42deef11da2c4p-57},  // 20
    {0x1.04fb80e37fdaep-2, -0x1.412cdb72583ccp-63},  // 21
    {0x1.111d262b1f677p-2, 0x1.824c20ab7aa9ap-56},  // 22
    {0x1.1d3443f4cdb3ep-2, -0x1.720d41c13519ep-57},  // 23
    {0x1.294062ed59f06p-2, -0x1.5d28da2c4612dp-56},  // 24
    {0x1.35410c2e18152p-2, -0x1.3cb002f96e062p-56},  // 25
    {0x1.4135c94176601p-2, 0x1.0c97c4afa2518p-56},  // 26
    {0x1.4d1e24278e76ap-2, 0x1.2417218792858p-57},  // 27
    {0x1.58f9a75ab1fddp-2, -0x1.efdc0d58cf620p-62},  // 28
    {0x1.64c7ddd3f27c6p-2, 0x1.10d2b4a664121p-58},  // 29
    {0x1.7088530fa459fp-2, -0x1.44b19e0864c5dp-56},  // 30
    {0x1.7c3a9311dcce7p-2, 0x1.9a3f21ef3e8d9p-62},  // 31
    {0x1.87de2a6aea963p-2, -0x1.72cedd3d5a610p-57},  // 32
    {0x1.9372a63bc93d7p-2, 0x1.684319e5ad5b1p-57},  // 33
    {0x1.9ef7943a8ed8ap-2, 0x1.6da81290bdbabp-57},  // 34
    {0x1.aa6c82b6d3fcap-2, -0x1.d5f106ee5ccf7p-56},  // 35
    {0x1.b5d1009e15cc0p-2, 0x1.5b362cb974183p-57},  // 36
    {0x1.c1249d8011ee7p-2, -0x1.813aabb515206p-56},  // 37
    {0x1.cc66e9931c45ep-2, 0x1.6850e59c37f8fp-58},  // 38
    {0x1.d79775b86e389p-2, 0x1.550ec87bc0575p-56},  // 39
    {0x1.e2b5d3806f63bp-2, 0x1.e0d891d3c6841p-58},  // 40
    {0x1.edc1952ef78d6p-2, -0x1.dd0f7c33edee6p-56},  // 41
    {0x1.f8ba4dbf89abap-2, -0x1.2ec1fc1b776b8p-60},  // 42
    {0x1.01cfc874c3eb7p-1, -0x1.34a35e7c2368cp-56},  // 43
    {0x1.073879922ffeep-1, -0x1.a5a014347406cp-55},  // 44
    {0x1.0c9704d5d898fp-1, -0x1.8d3d7de6ee9b2p-55},  // 45
    {0x1.11eb3541b4b23p-1, -0x1.ef23b69abe4f1p-55},  // 46
    {0x1.1734d63dedb49p-1, -0x1.7eef2ccc50575p-55},  // 47
    {0x1.1c73b39ae68c8p-1, 0x1.b25dd267f6600p-55},  // 48
    {0x1.21a799933eb59p-1, -0x1.3a7b177c68fb2p-55},  // 49
    {0x1.26d054cdd12dfp-1, -0x1.5da743ef3770cp-55},  // 50
    {0x1.2bedb25faf3eap-1, -0x1.14981c796ee46p-58},  // 51
    {0x1.30ff7fce17035p-1, -0x1.efcc626f74a6fp-57},  // 52
    {0x1.36058b10659f3p-1, -0x1.1fcb3a35857e7p-55},  // 53
    {0x1.3affa292050b9p-1, 0x1.e3e25e3954964p-56},  // 54
    {0x1.3fed9534556d4p-1, 0x1.36916608c5061p-55},  // 55
    {0x1.44cf325091dd6p-1, 0x1.8076a2cfdc6b3p-57},  // 56
    {0x1.49a449b9b0939p-1, -0x1.27ee16d719b94p-55},  // 57
    {0x1.4e6cabbe3e5e9p-1, 0x1.3c293edceb327p-57},  // 58
    {0x1.5328292a35596p-1, -0x1.a12eb89da0257p-56},  // 59
    {0x1.57d69348ceca0p-1, -0x1.75720992bfbb2p-55},  // 60
    {0x1.5c77bbe65018cp-1, 0x1.069ea9c0bc32ap-55},  // 61
    {0x1.610b7551d2cdfp-1, -0x1.251b352ff2a37p-56},  // 62
    {0x1.6591925f0783dp-1, 0x1.c3d64fbf5de23p-55},  // 63
    {0x1.6a09e667f3bcdp-1, -0x1.bdd3413b26456p-55},  // 64
    {0x1.6e74454eaa8afp-1, -0x1.dbc03c84e226ep-55},  // 65
    {0x1.72d0837efff96p-1, 0x1.0d4ef0f1d915cp-55},  // 66
    {0x1.771e75f037261p-1, 0x1.5cfce8d84068fp-56},  // 67
    {0x1.7b5df226aafafp-1, -0x1.0f537acdf0ad7p-56},  // 68
    {0x1.7f8ece3571771p-1, -0x1.9c8d8ce93c917p-55},  // 69
    {0x1.83b0e0bff976ep-1, -0x1.6f420f8ea3475p-56},  // 70
    {0x1.87c400fba2ebfp-1, -0x1.2dabc0c3f64cdp-55},  // 71
    {0x1.8bc806b151741p-1, -0x1.2c5e12ed1336dp-55},  // 72
    {0x1.8fbcca3ef940dp-1, -0x1.6dfa99c86f2f1p-57},  // 73
    {0x1.93a22499263fbp-1, 0x1.3d419a920df0bp-55},  // 74
    {0x1.9777ef4c7d742p-1, -0x1.15479a240665ep-55},  // 75
    {0x1.9b3e047f38741p-1, -0x1.30ee286712474p-55},  // 76
    {0x1.9ef43ef29af94p-1, 0x1.b1dfcb60445c2p-56},  // 77
    {0x1.a29a7a0462782p-1, -0x1.128bb015df175p-56},  // 78
    {0x1.a63091b02fae2p-1, -0x1.e911152248d10p-56},  // 79
    {0x1.a9b66290ea1a3p-1, 0x1.9f630e8b6dac8p-60},  // 80
    {0x1.ad2bc9e21d511p-1, -0x1.47fbe07bea548p-55},  // 81
    {0x1.b090a58150200p-1, -0x1.926da300ffccep-55},  // 82
    {0x1.b3e4d3ef55712p-1, -0x1.eb6b8bf11a493p-55},  // 83
    {0x1.b728345196e3ep-1, -0x1.bc69f324e6d61p-55},  // 84
    {0x1.ba5aa673590d2p-1, 0x1.7ea4e370753b6p-55},  // 85
    {0x1.bd7c0ac6f952ap-1, -0x1.825a732ac700ap-55},  // 86
    {0x1.c08c426725549p-1, 0x1.b157fd80e2946p-58},  // 87
    {0x1.c38b2f180bdb1p-1, -0x1.6e0b1757c8d07p-56},  // 88
    {0x1.c678b3488739bp-1, 0x1.d86cac7c5ff5bp-57},  // 89
    {0x1.c954b213411f5p-1, -0x1.2fb761e946603p-58},  // 90
    {0x1.cc1f0f3fcfc5cp-1, 0x1.e57613b68f6abp-56},  // 91
    {0x1.ced7af43cc773p-1, -0x1.e7b6bb5ab58aep-58},  // 92
    {0x1.d17e7743e35dcp-1, -0x1.101da3540130ap-58},  // 93
    {0x1.d4134d14dc93ap-1, -0x1.4ef5295d25af2p-55},  // 94
    {0x1.d696173c9e68bp-1, -0x1.e8c61c6393d55p-56},  // 95
    {0x1.d906bcf328d46p-1, 0x1.457e610231ac2p-56},  // 96
    {0x1.db6526238a09bp-1, -0x1.adee7eae69460p-56},  // 97
    {0x1.ddb13b6ccc23cp-1, 0x1.83c37c6107db3p-55},  // 98
    {0x1.dfeae622dbe2bp-1, -0x1.514ea88425567p-55},  // 99
    {0x1.e212104f686e5p-1, -0x1.014c76c126527p-55},  // 100
    {0x1.e426a4b2bc17ep-1, 0x1.a873889744882p-55},  // 101
    {0x1.e6288ec48e112p-1, -0x1.16b56f2847754p-57},  // 102
    {0x1.e817bab4cd10dp-1, -0x1.d0afe686b5e0ap-56},  // 103
    {0x1.e9f4156c62ddap-1, 0x1.760b1e2e3f81ep-55},  // 104
    {0x1.ebbd8c8df0b74p-1, 0x1.c6c8c615e7277p-56},  // 105
    {0x1.ed740e7684963p-1, 0x1.e82c791f59cc2p-56},  // 106
    {0x1.ef178a3e473c2p-1, 0x1.6310a67fe774fp-55},  // 107
    {0x1.f0a7efb9230d7p-1, 0x1.52c7adc6b4989p-56},  // 108
    {0x1.f2252f7763adap-1, -0x1.20cb81c8d94abp-55},  // 109
    {0x1.f38f3ac64e589p-1, -0x1.d7bafb51f72e6p-56},  // 110
    {0x1.f4e603b0b2f2dp-1, -0x1.8ee01e695ac05p-56},  // 111
    {0x1.f6297cff75cb0p-1, 0x1.562172a361fd3p-56},  // 112
    {0x1.f7599a3a12077p-1, 0x1.84f31d743195cp-55},  // 113
    {0x1.f8764fa714ba9p-1, 0x1.ab256778ffcb6p-56},  // 114
    {0x1.f97f924c9099bp-1, -0x1.e2ae0eea5963bp-55},  // 115
    {0x1.fa7557f08a517p-1, -0x1.7a0a8ca13571fp-55},  // 116
    {0x1.fb5797195d741p-1, 0x1.1bfac7397cc08p-56},  // 117
    {0x1.fc26470e19fd3p-1, 0x1.1ec8668ecaceep-55},  // 118
    {0x1.fce15fd6da67bp-1, -0x1.5dd6f830d4c09p-56},  // 119
    {0x1.fd88da3d12526p-1, -0x1.87df6378811c7p-55},  // 120
    {0x1.fe1cafcbd5b09p-1, 0x1.a23e3202a884ep-57},  // 121
    {0x1.fe9cdad01883ap-1, 0x1.521ecd0c67e35p-57},  // 122
    {0x1.ff095658e71adp-1, 0x1.01a8ce18a4b9ep-55},  // 123
    {0x1.ff621e3796d7ep-1, -0x1.c57bc2e24aa15p-57},  // 124
    {0x1.ffa72effef75dp-1, -0x1.8b4cdcdb25956p-55},  // 125
    {0x1.ffd886084cd0dp-1, -0x1.1354d4556e4cbp-55},  // 126
    {0x1.fff62169b92dbp-1, 0x1.5dda3c81fbd0dp-55},  // 127
    {0x1.0000000000000p+0, 0x0.0p+0},  // 128
};

// Gives sin(j pi / 256) from the quarter period by two foldings: first into the half period, which
// settles the sign, then about its middle, which settles the entry. For j = 300, k is 44 and the
// result is minus entry 44, about -0.514. No arithmetic beyond negation touches the stored values,
// so nothing is rounded.
constexpr DoubleDouble SineAtStep(int j)
{
    // Wraps the step into one period, which BuildTable relies on for the cosine: its largest
    // argument, 511 + 128 = 639, becomes 127. The mask acts as a modulus only while TableSize is a
    // power of two.
    j &= TableSize - 1;
    const int half = TableSize / 2;
    const int k = j % half;                                     // sin(pi + y) = -sin y
    // k runs from 0 to 255. Up to 128 it is the index itself; from 129 on, 256 - k runs from 127
    // down to 1, so the index stays within the 129 entries. For example, k = 200 reads entry 56,
    // about 0.634.
    const DoubleDouble v = k <= half / 2 ? QuarterPeriod[k] : QuarterPeriod[half - k];  // sin(pi - y) = sin y
    // The test for zero matters at j = 256, where negation would turn the sine's 0 into -0.0. At j
    // = 384 the pair {1, 0} does become {-1, -0.0}, whose low part still adds nothing.
    return j < half || v.hi == 0 ? v : DoubleDouble{-v.hi, -v.lo};
}

// Puts sine and cosine of the same angle side by side, so that the one index from Reduce serves
// both. Entry 0 comes out as {0, 0, 1, 0} and entry 128 as {1, 0, 0, 0}.
constexpr std::array<TableEntry, TableSize> BuildTable()
{
    std::array<TableEntry, TableSize> table{};
    // The position in the table is the step number itself, matching q mod 512 as Reduce forms it;
    // a different order would need a change there too.
    for (int j = 0; j < TableSize; ++j) {
        const DoubleDouble s = SineAtStep(j);
        // For j = 500 the argument 628 wraps to 116, and entry 116, about 0.989, is the cosine;
        // the sine of the same step is minus entry 12, about -0.147.
        const DoubleDouble c = SineAtStep(j + TableSize / 4);  // cos y = sin(y + pi/2)
        // Filled by position, so the order must follow the declaration of TableEntry.
        table[j] = {s.hi, s.lo, c.hi, c.lo};
    }
    return table;
}

}  // namespace

// constinit makes the build fail if the table cannot be computed at compile time. Static
// initialisers elsewhere can therefore already call ExtendedSine, whatever order they run in. The
// extern declaration in the header gives this const object external linkage, which it would
// otherwise lack.
constinit const std::array<TableEntry, TableSize> Table = BuildTable();

}  // namespace beugung::extended_sine

#endif
