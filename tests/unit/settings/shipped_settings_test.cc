#include "settings/shipped_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "fields/row_length_fit.h"
#include "fields/split_table.h"
#include "fields/table_fields.h"
#include "settings/settings.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

// The shipped file read back as the program reads it: every category split
// gets its layout's row length, each line led by a comment naming the
// category, and the rest keeps the defaults.
TEST(ShippedSettingsTest, ReadBackEverySplitHasItsLayoutRowLength) {
  testing::TempDir dir;
  const std::string path = dir / "Kestrin.ini";
  testing::WriteFile(path, ShippedSettingsText());
  Settings settings;
  bool read = false;
  ASSERT_TRUE(LoadSettings(path, &settings, &read).ok());
  ASSERT_TRUE(read);
  EXPECT_EQ(settings.result_name_base, "MorvesaJ");
  EXPECT_EQ(settings.default_row_length, 6);
  const std::string text = ShippedSettingsText();
  for (size_t i = 0; i < kSplitCount; ++i) {
    const SplitInfo& split = kSplitTable[i];
    int32_t row_length = 0;
    ASSERT_TRUE(settings.LookUpRowLength(split.number, &row_length).ok());
    EXPECT_EQ(row_length, LayoutRowLength(split)) << "split " << split.number;
    const std::string key_line = "\n" + std::to_string(split.number) + "=" + std::to_string(row_length) + "\n";
    const size_t at = text.find(key_line);
    ASSERT_NE(at, std::string::npos) << key_line;
    const size_t comment = text.rfind("\n; ", at - 1);
    ASSERT_NE(comment, std::string::npos);
    EXPECT_NE(text.substr(comment, at - comment).find(TableName(split)), std::string::npos)
        << "the line above " << split.number << " names its category";
  }
}

}  // namespace
}  // namespace kestrin
