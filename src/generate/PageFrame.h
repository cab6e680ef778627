#pragma once

#include <QString>

#include <optional>

namespace sorvane {

// Before each line inside a table cell.
inline constexpr char16_t CellIndent[] = u"        ";

// The table an output run lays its images out in, fixed before the loop.
struct TableLayout {
    int rowImages = 1;     // images per row, positive
    bool split = false;    // close the table and open a new one every splitInterval images
    int splitInterval = 1; // positive; only read when split
    QString tableOpenTag;
    QString rowOpenTag;
};

QString PageStart(const QString &title, const QString &viewerScript, const QString &backgroundImage,
                  const QString &header);

QString TableOpenTag(const QString &border, const QString &cellPadding, const QString &cellSpacing);
// alignIndex 0, 1, 2 for LEFT, CENTER, RIGHT; anything else is CENTER.
QString RowOpenTag(bool withAlign, int alignIndex);

// What stands before and after the lines of the d-th written image (counted from 0).
QString CellStart(int d, const TableLayout &table);
QString CellEnd(int d, const TableLayout &table);

// The rest of the page after m written images; no table when `table` is empty.
QString PageEnd(int m, const std::optional<TableLayout> &table, const QString &footer);

} // namespace sorvane
