/*
 * Describes the calculator commands in one constant table, where the row number is the command
 * code, and answers lookups from code to description and from typed word to code. The keyword
 * index is built from that table on first use, so a new row with a keyword can be found without
 * further registration. Comparison operators go through a separate small lookup. Unknown words
 * give -1, and commandInfo accepts that value and answers with an empty description, so the
 * lookups can be chained.
 */
#include "formula/CalcCommands.h"

#include <QHash>

namespace CalcCmd {
namespace {

// Fills the consumed and produced columns of up and down, codes 76 and 77, where the other rows
// hold plain counts. Code that adds up these columns has to treat the two rows separately.
constexpr signed char S = StackSpecial;
constexpr bool M = true;
constexpr bool I = false;

// Indexed by code. keyword, alias, display, operand, consumed, produced, machine.
const CommandInfo Commands[CommandCount] = {
    /*   0 */ {nullptr, nullptr, ";", NoOperand, 0, 0, M},
    /*   1 */ {"enter", nullptr, "Enter", NoOperand, 1, 2, M},
    /*   2 */ {"+", nullptr, " +", NoOperand, 2, 1, M},
    /*   3 */ {"-", nullptr, " -", NoOperand, 2, 1, M},
    /*   4 */ {"*", nullptr, " *", NoOperand, 2, 1, M},
    /*   5 */ {"/", nullptr, " /", NoOperand, 2, 1, M},
    /*   6 */ {"stov", nullptr, "STOv 000", ThreeDigits, 0, 0, I},
    /*   7 */ {"rclv", nullptr, "RCLv 000", ThreeDigits, 0, 1, I},
    /*   8 */ {"x<>y", nullptr, "x<>y", NoOperand, 2, 2, M},
    /*   9 */ {"abs", nullptr, "abs", NoOperand, 1, 1, M},
    /*  10 */ {"x^2", nullptr, "x^2", NoOperand, 1, 1, M},
    /*  11 */ {"sqrt", nullptr, "sqrt", NoOperand, 1, 1, M},
    /*  12 */ {"y^x", nullptr, "y^x", NoOperand, 2, 1, M},
    /*  13 */ {"r->p", "->p", "r->p", NoOperand, 2, 2, M},
    /*  14 */ {"p->r", "->r", "p->r", NoOperand, 2, 2, M},
    /*  15 */ {"log", nullptr, "log", NoOperand, 1, 1, M},
    /*  16 */ {"ln", nullptr, "ln", NoOperand, 1, 1, M},
    /*  17 */ {"exp", nullptr, "exp", NoOperand, 1, 1, M},
    /*  18 */ {"10^x", nullptr, "10^x", NoOperand, 1, 1, M},
    /*  19 */ {"->deg", nullptr, "->deg", NoOperand, 1, 1, M},
    /*  20 */ {"->rad", nullptr, "->rad", NoOperand, 1, 1, M},
    /*  21 */ {"cos", nullptr, "cos", NoOperand, 1, 1, M},
    /*  22 */ {"sin", nullptr, "sin", NoOperand, 1, 1, M},
    /*  23 */ {"tan", nullptr, "tan", NoOperand, 1, 1, M},
    /*  24 */ {"inv-cos", nullptr, "inv-cos", NoOperand, 1, 1, M},
    /*  25 */ {"inv-sin", nullptr, "inv-sin", NoOperand, 1, 1, M},
    /*  26 */ {"inv-tan", nullptr, "inv-tan", NoOperand, 1, 1, M},
    /*  27 */ {"1/x", nullptr, "1/x", NoOperand, 1, 1, M},
    /*  28 */ {"+/-", nullptr, "+/-", NoOperand, 1, 1, M},
    /*  29 */ {"const", nullptr, "const", SingleConstant, 0, 1, I},
    /*  30 */ {"stop", nullptr, "STOP", NoOperand, 0, 0, I},
    /*  31 */ {"pi", nullptr, "pi", NoOperand, 0, 1, M},
    /*  32 */ {"sto", nullptr, "STO 00", TwoDigits, 0, 0, M},
    /*  33 */ {"rcl", nullptr, "RCL 00", TwoDigits, 0, 1, M},
    /*  34 */ {"fix", nullptr, "FIX 0", OneDigit, 0, 0, M},
    /*  35 */ {"sci", nullptr, "SCI 0", OneDigit, 0, 0, M},
    /*  36 */ {"lbl", nullptr, "LBL 00", TwoDigits, 0, 0, I},
    /*  37 */ {"gto", nullptr, "GTO 00", TwoDigits, 0, 0, I},
    /*  38 */ {"gtoi", nullptr, "GTOi 00", TwoDigits, 0, 0, I},
    /*  39 */ {nullptr, nullptr, "x > y", NoOperand, 0, 0, I},
    /*  40 */ {"x<=y", nullptr, "x <= y", NoOperand, 0, 0, I},
    /*  41 */ {"dse", nullptr, "DSE 00", TwoDigits, 0, 0, I},
    /*  42 */ {"stoi", nullptr, "STOi 00", TwoDigits, 0, 0, I},
    /*  43 */ {"rcli", nullptr, "RCLi 00", TwoDigits, 0, 1, I},
    /*  44 */ {"index", nullptr, "index", NoOperand, 0, 1, I},
    /*  45 */ {"ran#", nullptr, "ran#", NoOperand, 0, 1, M},
    /*  46 */ {"xeq", nullptr, "XEQ 00", TwoDigits, 0, 0, I},
    /*  47 */ {"xeqi", nullptr, "XEQi 00", TwoDigits, 0, 0, I},
    /*  48 */ {"rtn", nullptr, "RTN", NoOperand, 0, 0, I},
    /*  49 */ {"cm", nullptr, "CM", NoOperand, 0, 0, M},
    /*  50 */ {"isg", nullptr, "ISG 00", TwoDigits, 0, 0, I},
    /*  51 */ {nullptr, nullptr, "x != y", NoOperand, 0, 0, I},
    /*  52 */ {nullptr, nullptr, "x = y", NoOperand, 0, 0, I},
    /*  53 */ {"int", nullptr, "int", NoOperand, 1, 1, I},
    /*  54 */ {"frac", nullptr, "frac", NoOperand, 1, 1, I},
    /*  55 */ {"size", nullptr, "size", NoOperand, 0, 2, I},
    /*  56 */ {"mod", nullptr, "mod", NoOperand, 2, 1, M},
    /*  57 */ {"peek", nullptr, "peek 00", TwoDigits, 0, 0, I},
    /*  58 */ {"r/s", nullptr, "R/S", NoOperand, 0, 0, I},
    /*  59 */ {nullptr, nullptr, "alpha", NoOperand, 0, 0, I},
    /*  60 */ {"stoa", nullptr, "STOa 0", OneDigit, 0, 0, I},
    /*  61 */ {"ncol", nullptr, "Ncol 000", ThreeDigits, 0, 0, I},
    /*  62 */ {"rcla", nullptr, "RCLa 0", OneDigit, 0, 0, I},
    /*  63 */ {"prmt", nullptr, "prmt 0", OneDigit, 0, 0, I},
    /*  64 */ {"view", nullptr, "view 0", OneDigit, 0, 0, I},
    /*  65 */ {"test", nullptr, "test 0", OneDigit, 0, 0, I},
    /*  66 */ {nullptr, nullptr, "x >= y", NoOperand, 0, 0, I},
    /*  67 */ {nullptr, nullptr, "x < y", NoOperand, 0, 0, I},
    /*  68 */ {"clrv", nullptr, "CLRv 000", ThreeDigits, 0, 0, I},
    /*  69 */ {"clri", nullptr, "CLRi 00", TwoDigits, 0, 0, I},
    /*  70 */ {"lin", nullptr, "lin 000", ThreeDigits, 1, 1, I},
    /*  71 */ {"poly", nullptr, "poly 000", ThreeDigits, 1, 1, I},
    /*  72 */ {"logr", nullptr, "logr 000", ThreeDigits, 1, 1, I},
    /*  73 */ {"expr", nullptr, "expr 000", ThreeDigits, 1, 1, I},
    /*  74 */ {"pow", nullptr, "pow 000", ThreeDigits, 1, 1, I},
    /*  75 */ {"wgt", nullptr, "wgt 000", ThreeDigits, 1, 1, I},
    /*  76 */ {"up", nullptr, "up", NoOperand, S, S, M},
    /*  77 */ {"down", nullptr, "down", NoOperand, S, S, M},
    /*  78 */ {"add", nullptr, "ADD 00", TwoDigits, 0, 0, I},
    /*  79 */ {"sub", nullptr, "SUB 00", TwoDigits, 0, 0, I},
    /*  80 */ {"mul", nullptr, "MUL 00", TwoDigits, 0, 0, I},
    /*  81 */ {"div", nullptr, "DIV 00", TwoDigits, 0, 0, I},
    /*  82 */ {"addi", nullptr, "ADDi 00", TwoDigits, 0, 0, I},
    /*  83 */ {"subi", nullptr, "SUBi 00", TwoDigits, 0, 0, I},
    /*  84 */ {"muli", nullptr, "MULi 00", TwoDigits, 0, 0, I},
    /*  85 */ {"divi", nullptr, "DIVi 00", TwoDigits, 0, 0, I},
    /*  86 */ {"spln", nullptr, "spln 000", ThreeDigits, 1, 1, I},
    /*  87 */ {"gen", nullptr, "gen 000", ThreeDigits, 1, 1, I},
    /*  88 */ {"entry", nullptr, "entry", NoOperand, 0, 0, I},
    /*  89 */ {"exit", nullptr, "exit", NoOperand, 0, 0, I},
    /*  90 */ {"end", nullptr, "end", NoOperand, 0, 0, I},
    /*  91 */ {"stor", nullptr, "stor 00", TwoDigits, 0, 0, I},
    /*  92 */ {"rclr", nullptr, "rclr 00", TwoDigits, 0, 1, I},
    /*  93 */ {"mv", nullptr, "Mv 000", ThreeDigits, 0, 0, I},
    /*  94 */ {"umv", nullptr, "UMv 000", ThreeDigits, 0, 0, I},
    /*  95 */ {"mi", nullptr, "Mi 00", TwoDigits, 0, 0, I},
    /*  96 */ {"umi", nullptr, "UMi 00", TwoDigits, 0, 0, I},
    /*  97 */ {"inpt", nullptr, "inpt 0", OneDigit, 0, 0, I},
    /*  98 */ {"abort", nullptr, "abort", NoOperand, 0, 0, I},
    /*  99 */ {"norm", nullptr, "norm", NoOperand, 1, 1, I},
    /* 100 */ {"inorm", nullptr, "inorm", NoOperand, 1, 1, I},
    /* 101 */ {"sload", nullptr, "sload", NoOperand, 0, 0, I},
    /* 102 */ {"srun", nullptr, "srun", NoOperand, 0, 0, I},
    /* 103 */ {"smh", nullptr, "smh 000", ThreeDigits, 1, 1, I},
    /* 104 */ {"bool", nullptr, "bool 0", OneDigit, 2, 1, I},
    /* 105 */ {"ifelse", nullptr, "ifelse", NoOperand, 3, 1, I},
    /* 106 */ {"bmv", nullptr, "BMv 000", ThreeDigits, 1, 0, I},
    /* 107 */ {"buv", nullptr, "BUv 000", ThreeDigits, 1, 0, I},
    /* 108 */ {"intp", nullptr, "intp 000", ThreeDigits, 1, 1, I},
    /* 109 */ {"tbl", nullptr, "tbl", NoOperand, 3, 1, I},
    /* 110 */ {"dconst", nullptr, "dconst", DoubleConstant, 0, 1, I},
    /* 111 */ {"cont...", nullptr, "cont...", NoOperand, 0, 0, I},
    /* 112 */ {"cmin", nullptr, "cmin", NoOperand, 4, 1, I},
    /* 113 */ {"cmax", nullptr, "cmax", NoOperand, 4, 1, I},
    /* 114 */ {"csum", nullptr, "csum", NoOperand, 4, 1, I},
    /* 115 */ {"npts", nullptr, "npts", NoOperand, 4, 1, I},
    /* 116 */ {"mean", nullptr, "mean", NoOperand, 4, 1, I},
    /* 117 */ {"median", nullptr, "median", NoOperand, 4, 1, I},
    /* 118 */ {"rms", nullptr, "rms", NoOperand, 4, 1, I},
    /* 119 */ {"std", nullptr, "std", NoOperand, 4, 1, I},
    /* 120 */ {"var", nullptr, "var", NoOperand, 4, 1, I},
    /* 121 */ {"stderr", nullptr, "stderr", NoOperand, 4, 1, I},
    /* 122 */ {"skew", nullptr, "skew", NoOperand, 4, 1, I},
    /* 123 */ {"kurtosis", nullptr, "kurtosis", NoOperand, 4, 1, I},
    /* 124 */ {"rsum", nullptr, "rsum 000", ThreeDigits, 0, 1, I},
    /* 125 */ {"getcell", nullptr, "getcell", NoOperand, 2, 1, I},
    /* 126 */ {"setcell", nullptr, "setcell", NoOperand, 3, 1, I},
    /* 127 */ {"genf", nullptr, "genf 000", ThreeDigits, 1, 1, I},
    /* 128 */ {"version", nullptr, "version", NoOperand, 0, 1, I},
    /* 129 */ {"ibase", nullptr, "ibase", NoOperand, 0, 0, I},
    /* 130 */ {"erf", nullptr, "erf", NoOperand, 1, 1, I},
    /* 131 */ {"erfc", nullptr, "erfc", NoOperand, 1, 1, I},
    /* 132 */ {"factorial", nullptr, "factorial", NoOperand, 1, 1, I},
    /* 133 */ {"diff", nullptr, "diff 000", ThreeDigits, 0, 1, I},
    /* 134 */ {"pstud", nullptr, "pstud", NoOperand, 4, 1, I},
    /* 135 */ {"qstud", nullptr, "qstud", NoOperand, 4, 1, I},
    /* 136 */ {"ptdist", nullptr, "ptdist", NoOperand, 3, 1, I},
    /* 137 */ {"qtdist", nullptr, "qtdist", NoOperand, 3, 1, I},
    /* 138 */ {"pdunn", nullptr, "pdunn", NoOperand, 4, 1, I},
    /* 139 */ {"qdunn", nullptr, "qdunn", NoOperand, 4, 1, I},
    /* 140 */ {"prsign", nullptr, "prsign", NoOperand, 3, 1, I},
    /* 141 */ {"qrsign", nullptr, "qrsign", NoOperand, 3, 1, I},
    /* 142 */ {"prsum", nullptr, "prsum", NoOperand, 4, 1, I},
    /* 143 */ {"qrsum", nullptr, "qrsum", NoOperand, 4, 1, I},
    /* 144 */ {"pchisq", nullptr, "pchisq", NoOperand, 3, 1, I},
    /* 145 */ {"qchisq", nullptr, "qchisq", NoOperand, 3, 1, I},
    /* 146 */ {"pfdist", nullptr, "pfdist", NoOperand, 4, 1, I},
    /* 147 */ {"qfdist", nullptr, "qfdist", NoOperand, 4, 1, I},
    /* 148 */ {"rstat", nullptr, "rstat 00", TwoDigits, 2, 1, I},
    /* 149 */ {"corr", nullptr, "corr", NoOperand, 2, 1, I},
};

// Returned for codes outside the table. It differs from row 0, which is a real entry displayed as
// a semicolon: here the display text is empty. Both have a null keyword, so test that pointer
// before using it as text.
const CommandInfo NoCommand = {nullptr, nullptr, "", NoOperand, 0, 0, I};

// "x" starts a comparison; it is not a command of its own.
constexpr int ComparisonStart = -2;

// Inverts the table into a map from word to code. QHash::insert replaces an existing value, so a
// word used by two rows would silently end up with the higher code; keywords and aliases must
// therefore be unique among themselves.
QHash<QString, int> buildKeywords()
{
    QHash<QString, int> keywords;
    // The marker is -2 so that it differs from every row number and from the -1 used for unknown
    // words.
    keywords.insert(QStringLiteral("x"), ComparisonStart);
    for (int code = 0; code < CommandCount; ++code) {
        // Rows without a keyword cannot be typed as a single word. They are the empty command 0,
        // alpha at 59 and the comparisons at 39, 51, 52, 66 and 67. The comparison at 40 does have
        // one, x<=y.
        if (Commands[code].keyword)
            keywords.insert(QString::fromLatin1(Commands[code].keyword), code);
        // An alias leads to the same code as the keyword: r->p and ->p both give 13. The reverse
        // way always shows the row's own display text, so the spelling that was typed is not kept.
        if (Commands[code].alias)
            keywords.insert(QString::fromLatin1(Commands[code].alias), code);
    }
    return keywords;
}

const QHash<QString, int> &keywords()
{
    // Built once, at the first lookup, and only read afterwards. The initialisation of a local
    // static is guarded by the language, so two threads asking first cannot both build it.
    static const QHash<QString, int> table = buildKeywords();
    return table;
}

} // namespace

// The reference points to constant storage, so it stays valid while the program runs and must not
// be freed. Any int is accepted, including the -1 of a failed findKeyword.
const CommandInfo &commandInfo(int code)
{
    return code >= 0 && code < CommandCount ? Commands[code] : NoCommand;
}

// Gives the largest number that fits the operand's digits. For code 32, STO 00, the kind is
// TwoDigits and the result is 99; for code 6, STOv 000, it is 999.
int maxOperand(OperandKind kind)
{
    switch (kind) {
    case OneDigit:
        return 9;
    case TwoDigits:
        return 99;
    case ThreeDigits:
        return 999;
    // Covers commands without an operand and also the two constant kinds. For const and dconst the
    // 0 is therefore no limit on the value; check the kind before comparing a number with this
    // result.
    default:
        return 0;
    }
}

// Gives the width that goes with maxOperand, matching the zeros at the end of the display text: 3
// for RCLv 000, 1 for FIX 0. A new digit kind has to be added to both switches, or one of them
// falls back to 0.
int operandDigits(OperandKind kind)
{
    switch (kind) {
    case OneDigit:
        return 1;
    case TwoDigits:
        return 2;
    case ThreeDigits:
        return 3;
    // Constants end up here too, since their length is not fixed by a digit count.
    default:
        return 0;
    }
}

// The match is exact and case-sensitive: sto gives 32, but STO, as the display text spells it,
// gives -1. Tokens must arrive in the table's spelling and without surrounding blanks.
int findKeyword(const QString &token)
{
    const int code = keywords().value(token, -1);
    // A lone x is in the index but has no row, so its marker is turned into the result for an
    // unknown word. The caller gets either a valid row number or -1, and cannot tell x from a
    // misspelt word by this result.
    return code == ComparisonStart ? -1 : code;
}

// Takes the operator alone, without the x and y around it: >= is found, x>=y is not. Anything else
// gives -1, the same as findKeyword.
int findComparison(const QString &token)
{
    // Comparisons are kept out of the keyword index, so findKeyword does not recognise a bare
    // operator. The map is built on the first call and shared by later ones.
    static const QHash<QString, int> operators = {
        {QStringLiteral(">"), TestGreater},       {QStringLiteral("<="), TestLessEqual},
        {QStringLiteral("="), TestEqual},         {QStringLiteral("!="), TestNotEqual},
        {QStringLiteral(">="), TestGreaterEqual}, {QStringLiteral("<"), TestLess}};
    return operators.value(token, -1);
}

int keywordCount()
{
    // Counts the words in the index, not the commands. Aliases add to the number, rows without a
    // keyword do not, and the entry for x is included although findKeyword does not report it. The
    // rows shown give 143 keywords, 2 aliases and x, 146 in all.
    return keywords().size();
}

} // namespace CalcCmd
