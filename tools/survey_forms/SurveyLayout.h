#pragma once
// The look of every generated survey sheet, in millimetres: paper, margins, column widths, row
// heights, character sizes and rules. One edit here changes the whole family.
namespace SurveyLayout {

// A3 landscape.
inline constexpr double kPaperWidth = 420;
inline constexpr double kPaperHeight = 297;
inline constexpr double kMarginLeft = 12;
inline constexpr double kMarginRight = 12;
inline constexpr double kMarginTop = 10;
inline constexpr double kMarginBottom = 10;

// The title line and the line under it (region and use, survey person).
inline constexpr double kTitleBaseline = 17;
inline constexpr double kTitleSize = 6.5;
inline constexpr double kSubTop = 20;
inline constexpr double kSubHeight = 6;
inline constexpr double kTableTop = 28;

// Left columns: condition and item captions.
inline constexpr double kConditionWidth = 16;
inline constexpr double kItemWidth = 42;
// The difference box at the right of an entry column, and the total rows.
inline constexpr double kKakusaWidth = 16;
inline constexpr double kTotalHeight = 6;

// Rows: a column-head row, an item's data line and rank line, a mark row of the area sheets'
// neighbourhood column.
inline constexpr double kHeadRow = 7;
inline constexpr double kDataLine = 6.5;
inline constexpr double kRankLine = 5.5;
inline constexpr double kMarkRowLine = 4.5;
inline constexpr double kItemHeightMax = 12;

// Character sizes (mm) and the sizes the fields start with (hundredths of a mm).
inline constexpr double kCaptionSize = 2.8;
inline constexpr double kSmallSize = 2.3;
inline constexpr double kRankSize = 2.5;
inline constexpr int kFieldSize = 280;
inline constexpr int kLongTextSize = 300; // locations and owners, shrunk by the frame
inline constexpr double kPad = 1;

// The notes at the foot of every page, under the table.
inline constexpr double kNotesHeight = 8;
inline constexpr int kNotesSize = 250;

// Rules.
inline constexpr double kFrameRule = 0.5;
inline constexpr double kRule = 0.25;
inline constexpr double kThinRule = 0.15;
inline constexpr double kMarkRule = 0.3;

} // namespace SurveyLayout

// The criteria sheets: per item a rank-word line over the value lines of each rank slot.
namespace SurveyLayout {
inline constexpr double kSlotWordLine = 3.5;
inline constexpr double kValueLine = 5;
inline constexpr double kTextValueHeight = 7;
inline constexpr int kValueSize = 250;
inline constexpr int kTextValueSize = 220;
// Rows grow by up to this factor to fill a page with few items.
inline constexpr double kMaxRowGrowth = 1.6;
} // namespace SurveyLayout
