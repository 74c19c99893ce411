/*
 * Checks the icon file and the compiled resource file byte by byte against the build settings, the
 * manifest file and the expected icon sizes. The compiled resources are parsed once, on first use,
 * and the tests then look them up by type and id. Icon images from both files go through the same
 * PNG check, and the version resource is compared as a tree of blocks. A missing file or resource
 * throws, which fails the test that asked for it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "file_bytes.h"
#include "kelbo/build_settings.h"
#include "little_endian.h"
#include "png_header.h"
#include "res_file.h"
#include "version_info.h"

namespace kelbo {
namespace {

using namespace test_support;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t iconType = 3;
constexpr std::uint16_t iconGroupType = 14;
constexpr std::uint16_t versionType = 16;
constexpr std::uint16_t manifestType = 24;
constexpr std::uint16_t iconGroupId = 32512;
// Both the icon file and the icon group must list their images in this order.
constexpr std::array<std::uint32_t, 6> iconSizes{16, 24, 32, 48, 64, 256};

// Icon directories store 256 pixels as 0.
std::uint32_t iconDimension(std::uint8_t stored) { return stored == 0 ? 256 : stored; }

// The fatal assertion leaves only this function, so the calling test goes on to its next image.
void expectSquarePngWithAlpha(std::span<const std::uint8_t> image, std::uint32_t size) {
  const std::optional<PngHeader> header = readPngHeader(image);
  ASSERT_TRUE(header) << "not a PNG";
  EXPECT_EQ(header->width, size);
  EXPECT_EQ(header->height, size);
  EXPECT_TRUE(header->hasAlphaChannel());
}

TEST(IconFile, HoldsSixPngImagesFrom16To256Pixels) {
  const Bytes ico = readFileBytes(KELBO_ICON_ICO);
  EXPECT_EQ(read16(ico, 0), 0);  // reserved
  EXPECT_EQ(read16(ico, 2), 1);  // an icon, not a cursor
  ASSERT_EQ(read16(ico, 4), iconSizes.size());
  for (std::size_t i = 0; i < iconSizes.size(); ++i) {
    SCOPED_TRACE(testing::Message() << iconSizes[i] << " pixels");
    // Entries of 16 bytes follow a 6-byte header, so they start at 6, 22, 38 and so on.
    const std::size_t entry = 6 + 16 * i;
    EXPECT_EQ(iconDimension(ico.at(entry)), iconSizes[i]);
    EXPECT_EQ(iconDimension(ico.at(entry + 1)), iconSizes[i]);
    EXPECT_EQ(read16(ico, entry + 6), 32);  // bits per pixel
    const std::uint32_t size = read32(ico, entry + 8);
    const std::uint32_t offset = read32(ico, entry + 12);
    // Widening the offset first keeps a 64-bit build from wrapping the sum at 32 bits. The check
    // must stay fatal, because subspan has undefined behaviour past the end of the data.
    ASSERT_LE(std::size_t{offset} + size, ico.size());
    expectSquarePngWithAlpha(std::span(ico).subspan(offset, size), iconSizes[i]);
  }
}

// The static vector lives until the program ends, so references handed out by compiledResource
// stay valid across tests.
const std::vector<Resource>& compiledResources() {
  static const std::vector<Resource> resources =
      readResFile(readFileBytes(KELBO_COMPILED_RESOURCES));
  return resources;
}

// Throws instead of returning null, so callers can use the result directly.
const Resource& compiledResource(std::uint16_t type, std::uint16_t id) {
  const auto& resources = compiledResources();
  const auto found = std::ranges::find_if(
      resources, [&](const Resource& r) { return r.type == type && r.id == id; });
  if (found == resources.end())
    throw std::runtime_error("no resource " + std::to_string(type) + "/" + std::to_string(id));
  return *found;
}

TEST(CompiledResources, AreTheIconsVersionAndManifestInUsEnglish) {
  // Pairs of type and id; a set makes the comparison independent of the order in the file.
  std::set<std::pair<std::uint16_t, std::uint16_t>> found;
  for (const Resource& resource : compiledResources()) {
    EXPECT_EQ(resource.language, 1033) << resource.type << "/" << resource.id;
    found.emplace(resource.type, resource.id);
  }
  const std::set<std::pair<std::uint16_t, std::uint16_t>> expected{
      {iconType, 1},
      {iconType, 2},
      {iconType, 3},
      {iconType, 4},
      {iconType, 5},
      {iconType, 6},
      {iconGroupType, iconGroupId},
      {versionType, 1},
      {manifestType, 1},
  };
  EXPECT_EQ(found, expected);
}

TEST(CompiledResources, IconGroupHoldsTheSixImagesSmallestFirst) {
  const Bytes& group = compiledResource(iconGroupType, iconGroupId).data;
  EXPECT_EQ(read16(group, 2), 1);
  ASSERT_EQ(read16(group, 4), iconSizes.size());
  for (std::size_t i = 0; i < iconSizes.size(); ++i) {
    SCOPED_TRACE(testing::Message() << iconSizes[i] << " pixels");
    // width, height, colours, reserved, planes, bits per pixel, size, icon id
    const std::size_t entry = 6 + 14 * i;
    // Entries here take 14 bytes, not the 16 of the icon file, because each ends in a 16-bit icon
    // id where the file has a 32-bit offset.
    EXPECT_EQ(iconDimension(group.at(entry)), iconSizes[i]);
    EXPECT_EQ(iconDimension(group.at(entry + 1)), iconSizes[i]);
    EXPECT_EQ(read16(group, entry + 6), 32);
    const std::uint16_t iconId = read16(group, entry + 12);
    // Ids count from 1, so the 16-pixel image is icon 1 and the 256-pixel image is icon 6.
    EXPECT_EQ(iconId, i + 1);
    const Bytes& image = compiledResource(iconType, iconId).data;
    // The group repeats the size of the image, which is stored as a resource of its own, so the
    // two must agree.
    EXPECT_EQ(read32(group, entry + 8), image.size());
    expectSquarePngWithAlpha(image, iconSizes[i]);
  }
}

TEST(CompiledResources, VersionInformation) {
  const VersionBlock root = readVersionInfo(compiledResource(versionType, 1).data);
  EXPECT_EQ(root.key, u"VS_VERSION_INFO");

  const Bytes& fixed = root.value;
  // Fatal, because the reads below rely on these 52 bytes being there.
  ASSERT_EQ(fixed.size(), 52U);
  EXPECT_EQ(read32(fixed, 0), 0xfeef04bdU);  // signature
  // Four 16-bit numbers, the higher of each pair first.
  const std::uint32_t majorMinor =
      settings::productVersionMajor << 16 | settings::productVersionMinor;
  // For version 1.2.3, majorMinor is 0x00010002 and patchZero is 0x00030000.
  const std::uint32_t patchZero = settings::productVersionPatch << 16;
  const struct {
    std::string_view what;
    std::size_t offset;
    std::uint32_t value;
  } fixedFields[] = {
      {"file version major.minor", 8, majorMinor},
      {"file version patch.0", 12, patchZero},
      {"product version major.minor", 16, majorMinor},
      {"product version patch.0", 20, patchZero},
      {"file flags", 28, 0},
      {"Windows NT, 32-bit interface", 32, 0x40004},
      {"application", 36, 1},
  };
  for (const auto& [what, offset, value] : fixedFields)
    EXPECT_EQ(read32(fixed, offset), value) << what;

  // child returns null for a missing key, so each result is asserted before it is used.
  const VersionBlock* strings = root.child(u"StringFileInfo");
  ASSERT_TRUE(strings);
  ASSERT_EQ(strings->children.size(), 1U);
  // The key is the language and the code page in hexadecimal: 0000, then 04b0, which is 1200. It
  // has to agree with the Translation value checked at the end.
  const VersionBlock* table = strings->child(u"000004b0");
  ASSERT_TRUE(table);
  // Comparing whole maps catches an unexpected string as well as a missing or changed one, in
  // whatever order they are stored.
  std::map<std::u16string, std::u16string> values;
  for (const VersionBlock& value : table->children) values[value.key] = value.text();
  // Widens the version character by character, which is correct for ASCII text.
  const std::u16string version(settings::productVersion.begin(), settings::productVersion.end());
  const std::map<std::u16string, std::u16string> expected{
      {u"CompanyName", u"Quorvane"},
      {u"FileDescription", u"Kelbo Time Tracker"},
      {u"FileVersion", version},
      {u"LegalCopyright", u"\u00a9 2026 Quorvane"},
      {u"ProductName", u"Kelbo Time Tracker"},
      {u"ProductVersion", version},
  };
  EXPECT_EQ(values, expected);

  const VersionBlock* variables = root.child(u"VarFileInfo");
  ASSERT_TRUE(variables);
  const VersionBlock* translation = variables->child(u"Translation");
  ASSERT_TRUE(translation);
  // Two little-endian 16-bit numbers, so 1200 (0x04b0) is stored as b0 04.
  EXPECT_EQ(translation->value, (Bytes{0x00, 0x00, 0xb0, 0x04}));  // language 0, code page 1200
}

TEST(CompiledResources, ApplicationManifestIsTheManifestFile) {
  // Compares every byte, so even a change of line endings or a trailing zero would fail.
  EXPECT_EQ(compiledResource(manifestType, 1).data, readFileBytes(KELBO_APPLICATION_MANIFEST));
}

}  // namespace
}  // namespace kelbo
