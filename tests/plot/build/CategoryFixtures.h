#pragma once

// Category plots from small hidden data windows: text categories, the
// answer to the duplicate-category question, the category list of group 0
// and the pictures the category builders record.

#include "PicLister.h"
#include "RebuildFixtures.h"

#include "plot/build/PlotOptionDialogs.h"

#include <QStringList>

namespace CategoryFixture
{

using namespace AxisFixture;

// Column `column` of the sheet becomes a text column with these cells; an
// empty text leaves the cell empty.
inline void setTexts(Sheet &sheet, int column, const QStringList &texts)
{
    sheet.window->changeDataType(column, MP::TextType, false);
    for (int r = 0; r < texts.size(); ++r)
        if (!texts.at(r).isEmpty()) {
            sheet.window->getColumn(column)->setStringValue(r, texts.at(r));
            sheet.window->getColumn(column)->setFillBit(r);
        }
}

// The cells of `columns` that are infinite become infinite in the sheet too:
// a window stores them only through the raw setter (as files can).
inline void keepInfinities(Sheet &sheet, const QVector<QVector<double>> &columns)
{
    for (int c = 0; c < columns.size(); ++c)
        for (int r = 0; r < columns[c].size(); ++r)
            if (std::isinf(columns[c][r]))
                sheet.window->getColumn(c)->setRawDataValue(r, columns[c][r]);
}

// Answers the duplicate-category question while it lives and counts how
// often it was asked.
struct DuplicateAnswer {
    int answer = 0;
    bool accept = true;
    int asked = 0;
    PlotOptionDialogs::Runner previous;
    explicit DuplicateAnswer(int code, bool ok = true) : answer(code), accept(ok)
    {
        previous = PlotOptionDialogs::setRunner([this](PlotOptionDialogs::Request &r) {
            if (r.kind != PlotOptionDialogs::Kind::DuplicateCategories)
                return false;
            ++asked;
            if (accept)
                r.code = answer;
            return accept;
        });
    }
    ~DuplicateAnswer() { PlotOptionDialogs::setRunner(previous); }
    DuplicateAnswer(const DuplicateAnswer &) = delete;
    DuplicateAnswer &operator=(const DuplicateAnswer &) = delete;
};

// Every variable drawn plainly: solid fill, no line, markers, drops, fits
// or error bars; black column frames.
inline void plainCategoryVariables(PlotSettings &s)
{
    for (VariableSettings &v : s.variables) {
        v.main.fillPattern = 0;
        v.main.lineStyle = 0;
        v.main.markerShow = 0;
        v.main.marker = 1;
        v.xDrop.style = v.yDrop.style = 8;
        v.fit.lineStyle = 8;
    }
    for (EBar &bar : s.errorBars)
        bar.xOn = bar.yOn = false;
    s.generalOptions.columnOffset = 0;
    s.generalOptions.drawColumnFrame = false;
    s.generalOptions.blackColumnFrame = true;
    s.generalOptions.adjustLogBaseline = false;
    s.generalOptions.errorBarLength = 0;
    s.addValues = false;
}

// A category plot of the sheet's columns (the first is the category
// column) with its category list built; the value axis as the setup
// leaves it (0 .. 10 linear unless changed).
struct CategoryPlot {
    std::unique_ptr<Plot> plot;
    Limits lim;
    CategoryPlot(int type, Sheet &sheet, const QVector<int> &columns, const SettingsSetup &setup = {},
                 const QVector<int> &y2Slots = {})
    {
        plot = axisPlot(type, [&](PlotSettings &s) {
            plainCategoryVariables(s);
            for (Axis *a : {&s.axisOptions.y, &s.axisOptions.y2})
                linear(*a, 0, 10, 1);
            if (setup)
                setup(s);
        });
        plot->initPlotGroup();
        PlotSelection &sel = plot->getPlotSelection();
        addGroup(sel, sheet, columns, y2Slots);
        const int rows = sheet.window->getColumn(0)->getColumnSize();
        const bool doubleY = type == PlotTypes::DoubleYColumn || type == PlotTypes::DoubleYBar;
        plot->glistSetup(sel, rows, false, doubleY);
        const PlotSettings &s = plot->getPlotSettings();
        lim = s.axisOptions.getAxisLimits();
        lim.x.min = 0;
        lim.x.max = s.catInfo.groupCount;
    }
    PlotSettings &settings() { return plot->getPlotSettings(); }
    // What one builder records.
    template <typename Build>
    QStringList record(Build build, bool fullList = false)
    {
        PlotPic pic;
        pic.initPlotPic(settings().dimensions.getHiResPort());
        build(*plot, pic);
        pic.closePlotPic();
        return fullList ? PicLister::list(pic.bytes()) : PicLister::path(pic.bytes());
    }
    QStringList columns(bool fullList = false)
    {
        return record([this](Plot &p, PlotPic &pic) {
            int n = 0;
            p.buildColumnPlot(pic, p.getPlotSettings(), lim, n);
        }, fullList);
    }
    QStringList stacked()
    {
        return record([this](Plot &p, PlotPic &pic) {
            int n = 0;
            p.buildStackedBar(pic, p.getPlotSettings(), lim, n);
        });
    }
    QStringList floating()
    {
        return record([this](Plot &p, PlotPic &pic) {
            int n = 0;
            p.buildFloatingColumn(pic, p.getPlotSettings(), lim, n);
        });
    }
    // The value labels of one variable's group, in order.
    QVector<const PlotLabel *> valueLabels(int groupClass) const
    {
        QVector<const PlotLabel *> out;
        const int values = plot->findNthObjectOfType(1, GroupObjectType, GroupObject::ValueLabelGroup, 1);
        if (values < 0)
            return out;
        const int group = plot->findNthObjectOfType(values, GroupObjectType, groupClass, 1);
        if (group < 0)
            return out;
        for (int e = plot->getGroupIndex(group); e > 0; e = plot->getOrderList().at(e).next)
            if (const PlotLabel *l = plot->getOrderListLabel(e))
                out << l;
        return out;
    }
};

// Only the rectangles of a listed picture.
inline QStringList rects(const QStringList &path)
{
    QStringList out;
    for (const QString &line : path)
        if (line.startsWith(QLatin1String("FRect ")))
            out << line;
    return out;
}

inline QString rect(double l, double t, double w, double h, int v)
{
    return QStringLiteral("FRect %1 %2 %3 %4 %5").arg(l, 0, 'g', 10).arg(t, 0, 'g', 10).arg(w, 0, 'g', 10)
        .arg(h, 0, 'g', 10).arg(v);
}

} // namespace CategoryFixture
