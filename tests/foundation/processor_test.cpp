/*
 * Checks how a processor is named and how its feature flags are derived, mostly without depending
 * on the machine. Made-up CPUID sources answer from small tables, so vendor, family and feature
 * bits can be combined freely. On x86-64 the same functions then run on the real processor and are
 * compared with /proc/cpuinfo and with the flags set on load. The last test hides MMX through
 * nested scopes and expects the global flags back unchanged.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "foundation/KxUtils.h"

namespace {

// Copies exactly 12 characters and no terminator, so text must be at least that long.
TKxCPUVendor Vendor(const char* text) {
  TKxCPUVendor vendor;
  for (int i = 0; i < 12; ++i) vendor[i] = text[i];
  return vendor;
}

struct NameCase {
  const char* vendor;
  std::uint32_t signature;
  const char* expected;
};

TEST(ProcessorName, VendorPicksTheTableAndSignaturesMatchInFull) {
  // A signature missing from the vendor's table is printed as eight upper-case hex digits, so
  // 0x6F6 gives 000006F6. The whole value has to match: 0x10681 is not taken for 0x681. An unknown
  // vendor gives its own text back, without the signature.
  const NameCase cases[] = {
      {"GenuineIntel", 0x6F6, "Intel (000006F6)"},      // in neither table
      {"AuthenticAMD", 0x6F6, "AMD (000006F6)"},
      {"AuthenticAMD", 0x681, "AMD Athlon Thoroughbred"},  // 681 differs by vendor
      {"GenuineIntel", 0x681, "Intel Pentium III"},
      {"AuthenticAMD", 0x10FF0, "AMD 64"},
      {"AuthenticAMD", 0x5D4, "AMD K6-2+ / K6-III+"},
      {"AuthenticAMD", 0x484, "AMD 80486"},
      {"AuthenticAMD", 0xF58, "AMD Opteron"},
      {"GenuineIntel", 0x423, "Intel 80486 SX"},
      {"GenuineIntel", 0x252C, "Intel Pentium"},
      {"GenuineIntel", 0x2543, "Intel Pentium MMX"},
      {"GenuineIntel", 0x6D6, "Intel Pentium M"},
      {"GenuineIntel", 0xF24, "Intel Pentium 4-M"},
      {"GenuineIntel", 0xF13, "Intel Pentium 4 Wilamette"},
      {"GenuineIntel", 0xF41, "Intel Pentium 4 Prescott"},
      {"GenuineIntel", 0x10681, "Intel (00010681)"},  // extended model counts
      {"GenuineIntel", 0xABCDEF01, "Intel (ABCDEF01)"},
      {"CyrixInstead", 0x521, "CyrixInstead"},
      {"authenticAMD", 0x681, "authenticAMD"},  // compared case-sensitively
  };
  for (const NameCase& c : cases)
    EXPECT_EQ(KxCPUNameOf(Vendor(c.vendor), c.signature), c.expected)
        << c.vendor << " " << std::hex << c.signature;
}

// A made-up processor: answers leaves from a table, zeros otherwise.
TKxCPUIDSource FakeProcessor(std::map<std::uint32_t, TKxCPUIDResult> leaves, bool present = true) {
  // The lambda keeps its own copy of the table, because the returned source is used after this
  // function's parameter is gone.
  return {present, [leaves](std::uint32_t leaf) {
            auto it = leaves.find(leaf);
            return it == leaves.end() ? TKxCPUIDResult{} : it->second;
          }};
}

// Bit positions in EDX of CPUID leaf 1, which is the last field in the results below.
constexpr std::uint32_t kMMX = 1u << 23, kSSE = 1u << 25, kSSE2 = 1u << 26;

TEST(ProcessorName, ReadsTheVendorFromEbxEdxEcxLowByteFirst) {
  // "Genu" "ineI" "ntel" as little-endian registers.
  const TKxCPUIDResult leaf0{1, 0x756E6547, 0x6C65746E, 0x49656E69};
  // EBX is 0x756E6547: its low byte 0x47 is G, followed by 0x65 e, 0x6E n and 0x75 u. The result
  // fields stand in the order EAX, EBX, ECX, EDX, while the text continues with EDX before ECX.
  EXPECT_EQ(KxCPUName(FakeProcessor({{0, leaf0}, {1, {0x681, 0, 0, 0}}})), "Intel Pentium III");
  EXPECT_EQ(KxCPUName(FakeProcessor({{0, leaf0}}, false)), "?");
}

struct FlagCase {
  const char* what;
  TKxCPUIDSource cpu;
  TKxCPUFlags expected;
  bool mmx;
};

TEST(ProcessorFeatures, DetectionFollowsFamilyAndFeatureBits) {
  // The family is in bits 8 to 11, so 0x480 is family 4, 0x543 is family 5 and 0xF41 is family 15.
  // Below family 5 the feature bits are ignored.
  const std::uint32_t family4 = 0x480, family5 = 0x543, family15 = 0xF41;
  // Sets bits 30 and 31 together. The rows below tell them apart: bit 31 alone gives pcf3DNow, and
  // bit 30 adds pcf3DNowExt.
  const std::uint32_t all3DNow = 3u << 30;
  // Leaf 0x80000000 returns the highest extended leaf in EAX. If that is 0x80000000 itself, leaf
  // 0x80000001 does not count even though the table holds an answer for it.
  const FlagCase cases[] = {
      {"no CPUID", FakeProcessor({{1, {family5, 0, 0, kMMX}}}, false), {}, false},
      {"family 4 with features", FakeProcessor({{1, {family4, 0, 0, kMMX | kSSE | kSSE2}}}), {}, false},
      {"family 5 bare", FakeProcessor({{1, {family5, 0, 0, 0}}}), {pcfPentium}, false},
      {"family 5 MMX", FakeProcessor({{1, {family5, 0, 0, kMMX}}}), {pcfPentium, pcfMMX}, true},
      {"SSE2 without MMX", FakeProcessor({{1, {family15, 0, 0, kSSE | kSSE2}}}), {pcfPentium, pcfSSE, pcfSSE2},
       false},
      {"3DNow bits without the extended leaf",
       FakeProcessor({{1, {family5, 0, 0, kMMX}}, {0x80000000, {0x80000000, 0, 0, 0}},
                      {0x80000001, {0, 0, 0, all3DNow}}}),
       {pcfPentium, pcfMMX}, true},
      {"3DNow", FakeProcessor({{1, {family5, 0, 0, kMMX}}, {0x80000000, {0x80000001, 0, 0, 0}},
                                {0x80000001, {0, 0, 0, 1u << 31}}}),
       {pcfPentium, pcfMMX, pcf3DNow}, true},
      {"3DNow and extensions", FakeProcessor({{1, {0x6A0, 0, 0, kMMX | kSSE}}, {0x80000000, {0x80000008, 0, 0, 0}},
                                               {0x80000001, {0, 0, all3DNow, all3DNow}}}),
       {pcfPentium, pcfMMX, pcfSSE, pcf3DNow, pcf3DNowExt}, true},
  };
  for (const FlagCase& c : cases) {
    EXPECT_EQ(KxDetectCPUFlags(c.cpu).Bits, c.expected.Bits) << c.what;
    EXPECT_EQ(KxHasMMX(c.cpu), c.mmx) << c.what;
  }
}

TEST(ProcessorFeatures, FlagSetIsOneByteWithBitNForValueN) {
  TKxCPUFlags flags{pcfMMX, pcf3DNowExt};
  // pcfMMX is bit 1 and pcf3DNowExt is bit 5, so the byte is 2 + 32 = 34.
  EXPECT_EQ(flags.Bits, 0b100010);
  EXPECT_TRUE(flags.Contains(pcfMMX));
  EXPECT_FALSE(flags.Contains(pcfPentium));
  EXPECT_TRUE(TKxCPUFlags{}.Empty());
}

// Takes the first line that starts with the field name and returns what follows the colon and one
// space. The result is empty if the file or the field is missing, and the callers then skip their
// comparison.
std::string CpuInfoField(const std::string& field) {
  std::ifstream info("/proc/cpuinfo");
  std::string line;
  while (std::getline(info, line))
    if (line.rfind(field, 0) == 0) return line.substr(line.find(':') + 2);
  return {};
}

#if defined(__x86_64__)
// The machine we run on, against what the kernel reports about it.
TEST(ProcessorFeatures, TheMachineIsSeenAsTheKernelSeesIt) {
  const TKxCPUIDSource cpu = KxMachineCPUID();
  ASSERT_TRUE(cpu.Present);
  const TKxCPUVendor vendor = GetCPUVendor();
  const std::string kernelVendor = CpuInfoField("vendor_id");
  if (!kernelVendor.empty()) {
    EXPECT_EQ(std::string(vendor.data(), 12), kernelVendor);
  }

  const TKxCPUIDResult leaf1 = GetCPUID();
  const std::string kernelFamily = CpuInfoField("cpu family");
  if (!kernelFamily.empty()) {
    // The extended family in bits 20 to 27 is added when the base family is 15. For EAX 0x00A20F10
    // that is 15 + 10 = 25, the number the kernel prints.
    std::uint32_t family = (leaf1.EAX >> 8) & 0xF;
    if (family == 0xF) family += (leaf1.EAX >> 20) & 0xFF;
    EXPECT_EQ(std::to_string(family), kernelFamily);
  }
  // Every x86-64 processor has these; the library filled CPUFlags on load.
  EXPECT_TRUE(MMXCPU());
  for (TKxCPUFlag flag : {pcfPentium, pcfMMX, pcfSSE, pcfSSE2}) EXPECT_TRUE(CPUFlags.Contains(flag)) << int(flag);
  EXPECT_EQ(CPUFlags.Bits, KxDetectCPUFlags(cpu).Bits);
  EXPECT_EQ(GetCPUName(), KxCPUNameOf(vendor, leaf1.EAX));
}
#endif

TEST(OperatingSystem, IsOfTheNTFamily) { EXPECT_TRUE(NTPresent()); }

}  // namespace

TEST(ProcessorFeatures, NoMMXScopeHidesMMXUntilTheOuterScopeEnds) {
  const TKxCPUFlags Before = CPUFlags;
  // Read from the machine instead of being assumed true, so the test also holds where there is no
  // MMX.
  const bool MachineHasMMX = MMXCPU();
  {
    TKxNoMMXScope Outer;
    EXPECT_FALSE(MMXCPU());
    EXPECT_FALSE(CPUFlags.Contains(pcfMMX));
    {
      TKxNoMMXScope Inner;
      EXPECT_FALSE(MMXCPU());
    }
    EXPECT_FALSE(MMXCPU()) << "the inner scope must not bring MMX back";
  }
  EXPECT_EQ(MMXCPU(), MachineHasMMX);
  // Compares the whole set, so a scope that restored MMX but disturbed another flag would be
  // noticed.
  EXPECT_EQ(CPUFlags, Before);
}
