/*
 * Supplies the rows from which the formula insertion menus are built. Each fixed table is a
 * function-local static, built on the first call through makeTable or makeCalls and returned by
 * reference afterwards. Library rows are made anew from the names passed in, because those can
 * change. Row order matters: the menu code uses a row's position as its action's index, so it must
 * read the same table when it builds the menu and when it handles a click.
 */
#include "formulaui/FormulaItems.h"

#include <QStringList>

#include <initializer_list>

namespace {
struct RawItem {
    const char *name;
    const char *insertText;
    int cursorOffset;
};

// For rows whose menu text, inserted text and cursor offset must be given separately. makeCalls
// derives all three from one name.
QVector<FunctionItemDef> makeTable(std::initializer_list<RawItem> raw)
{
    QVector<FunctionItemDef> table;
    table.reserve(int(raw.size()));
    for (const RawItem &item : raw)
        table.append({QString::fromLatin1(item.name), QString::fromLatin1(item.insertText), item.cursorOffset});
    return table;
}

// A call with its argument still to be typed.
QVector<FunctionItemDef> makeCalls(std::initializer_list<const char *> names)
{
    QVector<FunctionItemDef> table;
    table.reserve(int(names.size()));
    for (const char *name : names) {
        const QString text = QString::fromLatin1(name);
        // "mean" gives the menu text "mean", the inserted text "mean()" and the offset -1, which
        // puts the cursor between the parentheses.
        table.append({text, text + QStringLiteral("()"), -1});
    }
    return table;
}
} // namespace

const QVector<FunctionItemDef> &operatorItems()
{
    // A doubled ampersand shows as one in a menu.
    static const QVector<FunctionItemDef> table = makeTable({
        {"(", "(", 0},   {")", ")", 0},     {"^", "^", 0},   {"*", "*", 0},   {"/", "/", 0},
        {"+", "+", 0},   {"-", "-", 0},     {"%", "%", 0},   {"!", "!", 0},   {"<", "<", 0},
        {"<=", "<=", 0}, {">", ">", 0},     {">=", ">=", 0}, {"==", "==", 0}, {"!=", "!=", 0},
        {"&&&&", "&&", 0}, {"||", "||", 0}, {"? :", "? :", 0}, {"=", "=", 0}, {"[]", "[]", -1},
    });
    return table;
}

const QVector<FunctionItemDef> &functionItems()
{
    // The lambda lets the rows be adjusted while they are built and the finished table still be
    // const.
    static const QVector<FunctionItemDef> table = [] {
        QVector<FunctionItemDef> items = makeCalls({"abs",    "cell",   "corr",   "cos",  "diff", "erf",  "erfc",
                                                    "exp",    "fract",  "index",  "inorm", "int", "invcos",
                                                    "invsin", "invtan", "ln",     "log",  "norm", "pi",   "ran",
                                                    "rsum",   "sin",    "sqrt",   "table", "tan"});
        // Calls without arguments leave the cursor after them; pi is a constant.
        for (FunctionItemDef &item : items) {
            // These still insert "index()" and "ran()", with the cursor after the closing
            // parenthesis.
            if (item.name == QLatin1String("index") || item.name == QLatin1String("ran"))
                item.cursorOffset = 0;
            else if (item.name == QLatin1String("pi"))
                item = {item.name, item.name, 0};
        }
        return items;
    }();
    return table;
}

const QVector<FunctionItemDef> &statisticsItems()
{
    static const QVector<FunctionItemDef> table = makeCalls(
        {"cmin", "cmax", "csum", "kurtosis", "mean", "median", "npts", "rms", "skew", "std", "stderr", "var"});
    return table;
}

const QVector<FunctionItemDef> &curveFitItems()
{
    static const QVector<FunctionItemDef> table =
        makeCalls({"expr", "gen", "interp", "lin", "logr", "poly", "pow", "smooth", "spline", "wgt"});
    return table;
}

const QVector<FunctionItemDef> &specialItems()
{
    static const QVector<FunctionItemDef> table =
        makeCalls({"execute", "macro", "mask", "name", "script", "unmask"});
    return table;
}

QVector<FunctionItemDef> libraryItems(const QStringList &names)
{
    QVector<FunctionItemDef> items;
    items.reserve(names.size());
    for (const QString &name : names)
        items.append({name, name + QStringLiteral("()"), -1});
    return items;
}
