/* The plot-script command language: a start word, its options in any order,
   then the end of the text. Each option acts as soon as its last token is
   read; option lists are left-recursive so that long scripts keep the stack
   flat. */
%code top {
#include <cstring>
// The stack limit's message in the words the callers show.
static const char *plotScriptMessage(const char *text)
{
    return std::strcmp(text, "memory exhausted") == 0 ? "yacc stack overflow" : text;
}
#define YY_(Msgid) plotScriptMessage(Msgid)
}

%code {
#include "core/Accessors.h"
#include "plotscript/PlotScriptLexer.h"
#include "plotscript/ScriptGroups.h"
#include "plotscript/ScriptParserData.h"

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

static int plotScriptALG_error(const char *message)
{
    return plotScriptALG_error(QString::fromLatin1(message));
}

namespace {

ScriptParserData &d()
{
    return getScriptParserData();
}

// The axis and variable the statement being read names.
int currentAxis = 0;
int currentVariable = 1;
int dropLine = 0;

QString lastText()
{
    return plotScriptLastString();
}

void setFlag(quint32 &flags, quint32 bit, double on)
{
    flags = on != 0 ? (flags | bit) : (flags & ~bit);
}

void variablePart(int part, double value)
{
    SetScriptVariablePart(currentVariable, part, scriptInt(value));
}

void fitPart(int part, double a = 0, double b = 0)
{
    SetScriptCurveFitPart(currentVariable, part, a, b);
}

void tickGrid(int minor, int part, int kind, double value = 0)
{
    SetScriptAxisTickGrid(currentAxis, minor, part, kind, value, nullptr);
}

void labelPart(int part, int kind, double value = 0)
{
    SetScriptAxisLabelPart(currentAxis, part, kind, scriptInt(value), nullptr);
}

void breakPart(int part, double a, double b = 0)
{
    SetScriptAxisBreakPart(currentAxis, part, a, b, nullptr);
}

QString folderText(int which)
{
    const FileSettings &files = GetConstFileSettings();
    switch (which) {
    case 0: return files.homeFolder;
    case 1: return files.documentsFolder;
    case 2: return files.desktopFolder;
    default: return files.applicationFolder;
    }
}

} // namespace
}

%code requires {
#include "shell/FileSettings.h"
#include "core/Accessors.h"
}

%define api.prefix {plotScriptALG_}
%define api.value.type {double}
%define parse.error simple

%token T_WORD 257 T_END 258 T_LPAREN 259 T_RPAREN 260 T_X 261 T_Y 262 T_Y2 263 T_X2 264 T_NUMBER 265
%token T_STRING 266 T_TRUTH 267 T_EQUALS 268 K_TO 269 K_AT 270 K_PREFIX 271 K_SCRIPT 272 K_FILE 273
%token K_AUTO_PRINT 274 K_PRINT_MODE 275 T_PRINT_MODE_KIND 276 K_AUTO_SAVE 277 K_SAVE_MODE 278 T_FILE_TYPE 279
%token K_PLOT_TYPE 280 T_PLOT_TYPE 281 K_BEGIN_GROUP 282 K_END_GROUP 283 K_TITLE 284 K_LEGEND 285 K_WINDOW 286
%token K_AXIS 287 K_LIMITS 288 K_AUTO 289 K_LINEAR 290 K_LOG 291 K_LN 292 K_LOG2 293 K_REVERSE 294
%token K_SHOW_AXIS 295 K_EXCHANGE_XY 296 K_POSITION 297 K_OFFSET 298 K_DEFAULT 299 K_INTERIOR 300
%token K_BACKGROUND 301 K_INSIDE_LENGTH 302 K_OUTSIDE_LENGTH 303 K_THICKNESS 304 T_TRANSPARENT 305 K_MAJOR 306
%token K_MINOR 307 K_TICK 308 K_GRID 309 K_QUANTITY 310 K_IN 311 K_OUT 312 K_BOTH 313 K_NONE 314 K_GRAY 315
%token K_SOLID 316 K_FIXED 317 K_INTERVAL 318 K_MAXIMUM 319 K_MINIMUM 320 K_ANCHOR 321 K_LINK 322 K_COLOR 323
%token K_CUSTOM 324 K_NO_TICKS_LABELS 325 K_SHOW_TICKS 326 K_SHOW_TICKS_LABELS 327 K_LABEL 328 K_PLACEMENT 329
%token K_EVERY_NTH 330 K_LINE_COLOR 331 K_FILL_COLOR 332 K_FORMAT 333 K_GENERAL 334 K_SCIENTIFIC 335
%token K_ENGINEERING 336 K_DATE_FORMAT 337 K_TIME_FORMAT 338 K_NOTATION 339 K_SHOW_TRAILING_ZEROS 340
%token K_SHOW_THOUSANDS 341 K_SHOW_PREFIX 342 K_SHOW_SUFFIX 343 K_SET_PREFIX 344 K_SET_SUFFIX 345
%token K_SHORT_DATE 346 K_BREAK 347 K_SHOW_BREAK 348 K_OMIT 349 K_WIDTH 350 K_GAP_STYLE 351 K_GAP_LENGTH 352
%token K_POST_BREAK 353 K_PLAIN 354 K_FLAT 355 K_SLANT 356 K_CURVED 357 K_VARIABLE 358 K_MARKER_TYPE 359
%token K_MARKER_SIZE 360 K_SHOW_MARKERS 361 K_FILL_PATTERN 362 K_LINE_STYLE 363 K_LINE_WIDTH 364 K_ALL 365
%token K_PERCENTAGE 366 K_CURVE_FIT 367 K_LINK_VARIABLE_COLOR 368 K_DROP_LINE 369
%token K_SET_AXIS_OPTIONS_DEFAULTS 370 K_SET_VARIABLE_SETTINGS_DEFAULTS 371 K_ADD_FIT 372 K_POWER 373 K_EXP 374
%token K_SMOOTH 375 K_CUBIC_SPLINE 376 K_INTERPOLATE 377 K_POLYNOMIAL 378 K_WEIGHTED 379 K_BUBBLE_SCALE 380
%token K_DIAMETER 381 K_AREA 382 K_LEVELS 383 K_MAX_BUBBLE_SIZE 384 K_HIST_OPTIONS 385 K_BIN_SIZE 386
%token K_BIN_COUNT 387 K_BIN_REF_VALUE 388 K_BIN_REF_LOCATION 389 K_MIDDLE 390 K_EDGE 391 K_EXPAND_LIMITS 392
%token K_BINS_ADDED 393 K_BINS_SUBTRACTED 394 K_EXPORTPICT 395 K_SCALE 396 K_POST_PICT 397 K_HIRES_PICT 398
%token K_TYPE 399 K_DPI 400 K_SIZE 401 T_SIZE_MODE 402 K_X_SIZE 403 K_Y_SIZE 404 K_UNITS 405 T_UNIT 406
%token K_EXPORTMETA 407 K_HIRES 408 K_MIN_WHITESPACE 409 K_GRAYSCALE 410 K_CMYK 411 K_COMPRESSION 412
%token T_JPEG_QUALITY 413 T_TIFF_COMPRESSION 414 K_CLOSE_OPTIONS 415 K_SAVE 416 K_PLOT 417 K_DATA 418
%token K_WINTYPE 419 K_SAVE_WINDOW 420 K_REF_DIR 421 K_DIRECTORY 422 K_HOME 423 K_DESKTOP 424 K_DOCUMENTS 425
%token K_APP_DIRECTORY 426 K_LOADDATA 427 K_OPEN 428 T_DELIMITER 429 T_DELIMITER_KIND 430 K_DEL_NUMBER 431
%token K_SKIP 432 K_READ_TITLES 433 K_TITLE_FORMAT 434 K_DATA_FORMAT 435 K_EXECUTE 436

%%

command
    : T_END                                              { YYACCEPT; }
    | K_SCRIPT { SetUpScript(); } script_opts T_END      { YYACCEPT; }
    | K_OPEN open_opts T_END                             { YYACCEPT; }
    | K_LOADDATA load_opts T_END                         { YYACCEPT; }
    | K_EXPORTMETA { SetupExportMeta(); } meta_opts T_END { YYACCEPT; }
    | K_EXPORTPICT { SetupExportPict(); } pict_opts T_END { YYACCEPT; }
    | K_REF_DIR ref_opts T_END                           { YYACCEPT; }
    | K_CLOSE_OPTIONS { SetupCloseWithOptions(); } close_opts T_END { YYACCEPT; }
    | K_SAVE_WINDOW { SetupSaveWindow(); } save_opts T_END { YYACCEPT; }
    ;

/* Value forms, each with an optional "=" in front. */
number : T_NUMBER { $$ = $1; } | T_EQUALS T_NUMBER { $$ = $2; } ;
truth : T_TRUTH { $$ = $1; } | T_EQUALS T_TRUTH { $$ = $2; } ;
text : T_STRING { $$ = 0; } | T_EQUALS T_STRING { $$ = 0; } ;
limit
    : number                    { $$ = $1; }
    | text                      { QString t = lastText(); $$ = DateStrToNum(t); }
    ;
print_mode : T_PRINT_MODE_KIND { $$ = $1; } | T_EQUALS T_PRINT_MODE_KIND { $$ = $2; } ;
file_type : T_FILE_TYPE { $$ = $1; } | T_EQUALS T_FILE_TYPE { $$ = $2; } ;
plot_type : T_PLOT_TYPE { $$ = $1; } | T_EQUALS T_PLOT_TYPE { $$ = $2; } ;
size_mode : T_SIZE_MODE { $$ = $1; } | T_EQUALS T_SIZE_MODE { $$ = $2; } ;
unit : T_UNIT { $$ = $1; } | T_EQUALS T_UNIT { $$ = $2; } ;
jpeg_quality : T_JPEG_QUALITY { $$ = $1; } | T_EQUALS T_JPEG_QUALITY { $$ = $2; } ;
tiff_compression : T_TIFF_COMPRESSION { $$ = $1; } | T_EQUALS T_TIFF_COMPRESSION { $$ = $2; } ;
delimiter_kind : T_DELIMITER_KIND { $$ = $1; } | T_EQUALS T_DELIMITER_KIND { $$ = $2; } ;

/* open */
open_opts : %empty | open_opts open_opt ;
open_opt : K_FILE text { d().filePath = lastText(); } ;

/* loaddata */
load_opts : %empty | load_opts load_opt ;
load_opt
    : K_FILE text               { d().filePath = lastText(); }
    | T_DELIMITER delimiter_kind { d().textFormat.delimiter = scriptInt($2); }
    | T_DELIMITER text          { SetUserDefSepChar(lastText()); }
    | K_SKIP number             { d().textFormat.linesSkipped = std::max(scriptInt($2), 0); }
    | K_POSITION number number  { d().loadRow = scriptInt($2); d().loadColumn = scriptInt($3); }
    | K_READ_TITLES truth       { d().textFormat.readTitles = $2 != 0; }
    | K_TITLE_FORMAT text       { d().textFormat.titleFormat = lastText(); }
    | K_DATA_FORMAT text        { d().textFormat.dataFormat = lastText(); }
    | K_DEL_NUMBER number
        {
            const int n = scriptInt($2);
            if (n < 0 || n > 3)
                YYABORT;
            d().textFormat.numSepChars = n;
        }
    ;

/* exportmeta and exportpict */
meta_opts : %empty | meta_opts picture_opt | meta_opts K_HIRES truth { setFlag(d().exportFlags, ScriptExportFlags::HiRes, $3); } ;
pict_opts : %empty | pict_opts picture_opt | pict_opts image_opt ;
picture_opt
    : K_SCALE number            { d().exportScale = scriptInt($2); }
    | K_DPI number              { d().exportScale = DPItoScale($2); }
    | K_SIZE size_mode          { d().exportSizeMode = scriptInt($2); }
    | K_UNITS unit              { setFlag(d().exportFlags, ScriptExportFlags::Centimeters, $2); }
    | K_X_SIZE number           { d().exportWidth = $2; d().exportFlags &= ~quint32(ScriptExportFlags::NoWidth); }
    | K_Y_SIZE number           { d().exportHeight = $2; d().exportFlags &= ~quint32(ScriptExportFlags::NoHeight); }
    | K_X_SIZE K_AUTO           { d().exportWidth = 0; d().exportFlags |= ScriptExportFlags::NoWidth; }
    | K_X_SIZE T_EQUALS K_AUTO  { d().exportWidth = 0; d().exportFlags |= ScriptExportFlags::NoWidth; }
    | K_Y_SIZE K_AUTO           { d().exportHeight = 0; d().exportFlags |= ScriptExportFlags::NoHeight; }
    | K_Y_SIZE T_EQUALS K_AUTO  { d().exportHeight = 0; d().exportFlags |= ScriptExportFlags::NoHeight; }
    | K_MIN_WHITESPACE truth    { setFlag(d().exportFlags, ScriptExportFlags::MinWhiteSpace, $2); }
    | K_FILE text               { d().exportFlags |= ScriptExportFlags::FileGiven; d().exportPath = lastText(); }
    ;
image_opt
    : K_HIRES_PICT truth        { setFlag(d().exportFlags, ScriptExportFlags::HiRes, $2); }
    | K_TYPE file_type          { d().exportImageType = scriptInt($2); }
    | K_COMPRESSION jpeg_quality { d().jpegQuality = scriptInt($2); }
    | K_COMPRESSION tiff_compression { d().tiffCompression = scriptInt($2); }
    | K_POST_PICT truth         { setFlag(d().exportFlags, ScriptExportFlags::PostPict, $2); }
    | K_GRAYSCALE truth         { setFlag(d().exportFlags, ScriptExportFlags::NoColor, $2); }
    | K_CMYK truth              { setFlag(d().exportFlags, ScriptExportFlags::Cmyk, $2); }
    | T_TRANSPARENT truth       { setFlag(d().exportFlags, ScriptExportFlags::Transparent, $2); }
    ;

/* ref_dir */
ref_opts : %empty | ref_opts ref_opt ;
ref_opt
    : K_DIRECTORY text                      { d().filePath = lastText(); }
    | K_DIRECTORY T_EQUALS K_HOME           { d().filePath = folderText(0); }
    | K_DIRECTORY T_EQUALS K_DOCUMENTS      { d().filePath = folderText(1); }
    | K_DIRECTORY T_EQUALS K_DESKTOP        { d().filePath = folderText(2); }
    | K_DIRECTORY T_EQUALS K_APP_DIRECTORY  { d().filePath = folderText(3); }
    ;

/* close_options and save_window */
/* A later save option overrides an earlier one. */
close_opts : %empty | close_opts window_opt | close_opts K_SAVE truth { setFlag(d().windowFlags, ScriptWindowFlags::FileOrSave, $3); } ;
save_opts : %empty | save_opts window_opt | save_opts K_FILE text { d().windowFlags |= ScriptWindowFlags::FileOrSave; d().filePath = lastText(); } ;
window_opt
    : K_WINDOW number           { d().windowNumber = scriptInt($2); }
    | K_WINTYPE K_PLOT          { d().windowFlags |= ScriptWindowFlags::PlotWindows; }
    | K_WINTYPE T_EQUALS K_PLOT { d().windowFlags |= ScriptWindowFlags::PlotWindows; }
    | K_WINTYPE K_DATA          { d().windowFlags |= ScriptWindowFlags::DataWindows; }
    | K_WINTYPE T_EQUALS K_DATA { d().windowFlags |= ScriptWindowFlags::DataWindows; }
    ;

/* script */
script_opts : %empty | script_opts script_opt ;
script_opt
    : K_FILE text               { if (CallLoadScript(lastText())) YYABORT; }
    | K_AUTO_PRINT truth        { SetUpSPrint(scriptInt($2)); }
    | K_PRINT_MODE print_mode   { d().scriptData.printMode = scriptInt($2); }
    | K_AUTO_SAVE truth         { SetUpSSave(scriptInt($2)); }
    | K_SAVE_MODE file_type     { d().scriptData.saveType = SetScriptSaveType(scriptInt($2)); }
    | K_PLOT_TYPE plot_type     { d().scriptData.templatePlotType = scriptInt($2); }
    | K_PREFIX text             { SetUpScriptPrefix(lastText()); }
    | K_EXCHANGE_XY truth       { SetScriptAxisExchange(scriptInt($2)); }
    | K_INTERIOR K_COLOR number { SetScriptAllParts(1, scriptInt($3)); }
    | K_INTERIOR K_COLOR T_TRANSPARENT { SetScriptAllParts(1, -1); }
    | K_BACKGROUND K_COLOR number { SetScriptAllParts(2, scriptInt($3)); }
    | K_BACKGROUND K_COLOR T_TRANSPARENT { SetScriptAllParts(2, -1); }
    | K_MAJOR K_TICK K_INSIDE_LENGTH number { SetScriptAllParts(3, scriptInt($4)); }
    | K_MAJOR K_TICK K_OUTSIDE_LENGTH number { SetScriptAllParts(4, scriptInt($4)); }
    | K_MINOR K_TICK K_INSIDE_LENGTH number { SetScriptAllParts(5, scriptInt($4)); }
    | K_MINOR K_TICK K_OUTSIDE_LENGTH number { SetScriptAllParts(6, scriptInt($4)); }
    | K_TICK K_THICKNESS number { SetScriptAllParts(7, scriptInt($3)); }
    | K_GRID K_THICKNESS number { SetScriptAllParts(8, scriptInt($3)); }
    | K_AXIS K_THICKNESS number { SetScriptAllParts(9, scriptInt($3)); }
    | K_SET_AXIS_OPTIONS_DEFAULTS { SetScriptSetAxisOptionsDefaults(); }
    | K_SET_VARIABLE_SETTINGS_DEFAULTS { SetScriptSetVariableDefaults(); }
    | K_BUBBLE_SCALE K_AREA     { SetBubbleOptions(0, 1); }
    | K_BUBBLE_SCALE K_DIAMETER { SetBubbleOptions(0, 0); }
    | K_MAX_BUBBLE_SIZE number  { SetBubbleOptions(1, scriptInt($2)); }
    | K_HIST_OPTIONS K_BIN_COUNT K_AUTO { SetHistogramOptions(0); }
    | K_HIST_OPTIONS K_BIN_COUNT number { SetHistogramOptions(1, $3); }
    | K_HIST_OPTIONS K_BIN_SIZE K_AUTO { SetHistogramOptions(9); }
    | K_HIST_OPTIONS K_BIN_SIZE number { SetHistogramOptions(2, $3); }
    | K_HIST_OPTIONS K_BIN_REF_VALUE number { SetHistogramOptions(3, $3); }
    | K_HIST_OPTIONS K_BIN_REF_LOCATION K_MIDDLE { SetHistogramOptions(4); }
    | K_HIST_OPTIONS K_BIN_REF_LOCATION K_EDGE { SetHistogramOptions(5); }
    | K_HIST_OPTIONS K_EXPAND_LIMITS truth { SetHistogramOptions(6, $3); }
    | K_HIST_OPTIONS K_BINS_ADDED number { SetHistogramOptions(7, $3); }
    | K_HIST_OPTIONS K_BINS_SUBTRACTED number { SetHistogramOptions(8, $3); }
    | axis axis_stmt
    | variable variable_stmt
    | K_VARIABLE K_CURVE_FIT K_LINK_VARIABLE_COLOR truth { SetScriptLinkPlotVarColor(scriptInt($4)); }
    | K_VARIABLE K_DROP_LINE K_LINK_VARIABLE_COLOR truth { SetScriptLinkDropLineVarColor(scriptInt($4)); }
    | fit fit_stmt
    | K_BEGIN_GROUP { NewScriptGroup(); } group_stmts K_END_GROUP { if (CloseScriptGroup()) YYABORT; }
    ;

/* Axis statements */
axis
    : T_X K_AXIS                { currentAxis = 0; }
    | T_Y K_AXIS                { currentAxis = 1; }
    | T_Y2 K_AXIS               { currentAxis = 2; }
    | T_X2 K_AXIS               { currentAxis = 3; }
    ;
major_word : K_MAJOR | K_LEVELS ;
axis_stmt
    : K_LIMITS limit limit      { SetScriptAxisLimit(currentAxis, true, $2, $3); }
    | K_AUTO                    { SetScriptAxisLimit(currentAxis, false); }
    | K_LIMITS K_MAXIMUM K_AUTO { SetScriptAxisLimitPart(currentAxis, 0, true); }
    | K_LIMITS K_MAXIMUM limit  { SetScriptAxisLimitPart(currentAxis, 0, false, $3); }
    | K_LIMITS K_MINIMUM K_AUTO { SetScriptAxisLimitPart(currentAxis, 1, true); }
    | K_LIMITS K_MINIMUM limit  { SetScriptAxisLimitPart(currentAxis, 1, false, $3); }
    | K_LIMITS K_ANCHOR K_AUTO  { SetScriptAxisLimitPart(currentAxis, 2, true); }
    | K_LIMITS K_ANCHOR limit   { SetScriptAxisLimitPart(currentAxis, 2, false, $3); }
    | K_LINEAR                  { SetScriptAxisType(currentAxis, 0); }
    | K_LOG                     { SetScriptAxisType(currentAxis, 1); }
    | K_LN                      { SetScriptAxisType(currentAxis, 2); }
    | K_LOG2                    { SetScriptAxisType(currentAxis, 3); }
    | K_TITLE text              { SetScriptAxisTitle(currentAxis, lastText()); }
    | K_COLOR number            { SetScriptAxisColor(currentAxis, scriptInt($2)); }
    | K_REVERSE truth           { SetScriptAxisReverse(currentAxis, scriptInt($2)); }
    | K_SHOW_AXIS truth         { SetScriptAxisDisplay(currentAxis, scriptInt($2)); }
    | K_POSITION K_DEFAULT      { SetScriptAxisPosition(currentAxis, 0, 0); }
    | K_POSITION K_OFFSET number { SetScriptAxisPosition(currentAxis, 1, $3); }
    | K_POSITION K_AT number    { SetScriptAxisPosition(currentAxis, 2, $3); }
    | K_MAJOR K_TICK tick_kind  { tickGrid(0, 0, scriptInt($3)); }
    | K_MINOR K_TICK tick_kind  { tickGrid(1, 0, scriptInt($3)); }
    | K_MAJOR K_GRID grid_kind  { tickGrid(0, 1, scriptInt($3)); }
    | K_MINOR K_GRID grid_kind  { tickGrid(1, 1, scriptInt($3)); }
    | major_word K_QUANTITY K_AUTO { tickGrid(0, 2, 1); }
    | major_word K_QUANTITY K_FIXED number { tickGrid(0, 2, 2, $4); }
    | major_word K_INTERVAL number { tickGrid(0, 2, 3, $3); }
    | major_word K_INTERVAL text
        {
            QString t = lastText();
            SetScriptAxisTickGrid(currentAxis, 0, 2, 3, 0, &t);
        }
    | K_MINOR K_QUANTITY K_AUTO { tickGrid(1, 2, 1); }
    | K_MINOR K_QUANTITY K_FIXED number { tickGrid(1, 2, 2, $4); }
    | K_MAJOR K_TICK K_COLOR number { tickGrid(0, 3, 0, $4); }
    | K_MAJOR K_GRID K_COLOR number { tickGrid(0, 4, 0, $4); }
    | K_MINOR K_TICK K_COLOR number { tickGrid(1, 3, 0, $4); }
    | K_MINOR K_GRID K_COLOR number { tickGrid(1, 4, 0, $4); }
    | K_LINK K_MINOR K_TICK K_COLOR { SetScriptAxisTickColorLink(currentAxis); }
    | K_LINK K_MINOR K_GRID K_COLOR { SetScriptAxisGridColorLink(currentAxis); }
    | K_LINK K_NO_TICKS_LABELS  { SetScriptAxisLink(currentAxis, 1, 0); }
    | K_LINK K_SHOW_TICKS       { SetScriptAxisLink(currentAxis, 1, 1); }
    | K_LINK K_SHOW_TICKS_LABELS { SetScriptAxisLink(currentAxis, 1, 2); }
    | K_LINK K_CUSTOM number number { SetScriptAxisLink(currentAxis, 2, $3, $4); }
    | K_LABEL K_PLACEMENT K_AUTO { labelPart(0, 1); }
    | K_LABEL K_PLACEMENT K_EVERY_NTH number { labelPart(0, 2, $4); }
    | K_LABEL K_PLACEMENT K_NONE { labelPart(0, 3); }
    | K_LABEL K_FORMAT K_GENERAL number { labelPart(1, 1, $4); }
    | K_LABEL K_FORMAT K_FIXED number { labelPart(1, 2, $4); }
    | K_LABEL K_FORMAT K_SCIENTIFIC number { labelPart(1, 3, $4); }
    | K_LABEL K_FORMAT K_ENGINEERING number { labelPart(1, 4, $4); }
    | K_LABEL K_NOTATION number { labelPart(2, scriptInt($3)); }
    | K_LABEL K_DATE_FORMAT number number { labelPart(3, scriptInt($3), $4); }
    | K_LABEL K_SHOW_TRAILING_ZEROS truth { labelPart(4, scriptInt($3)); }
    | K_LABEL K_SHOW_THOUSANDS truth { labelPart(5, scriptInt($3)); }
    | K_LABEL K_SHOW_PREFIX truth { labelPart(6, scriptInt($3)); }
    | K_LABEL K_SHOW_SUFFIX truth { labelPart(7, scriptInt($3)); }
    | K_LABEL K_SHORT_DATE truth { labelPart(8, scriptInt($3)); }
    | K_LABEL K_SET_PREFIX text
        {
            QString t = lastText();
            SetScriptAxisLabelPart(currentAxis, 9, 0, 0, &t);
        }
    | K_LABEL K_SET_SUFFIX text
        {
            QString t = lastText();
            SetScriptAxisLabelPart(currentAxis, 10, 0, 0, &t);
        }
    | K_LABEL K_TIME_FORMAT number number { labelPart(11, scriptInt($3), $4); }
    | K_BREAK K_SHOW_BREAK truth { breakPart(0, $3); }
    | K_BREAK K_OMIT limit limit { breakPart(1, $3, $4); }
    | K_BREAK K_POSITION K_AUTO { breakPart(2, 0); }
    | K_BREAK K_POSITION number { breakPart(2, $3); }
    | K_BREAK K_WIDTH number    { breakPart(3, $3); }
    | K_BREAK K_GAP_STYLE gap_style { breakPart(4, $3); }
    | K_BREAK K_GAP_LENGTH number { breakPart(5, $3); }
    | K_BREAK K_POST_BREAK K_INTERVAL post_scale { breakPart(6, $4); }
    | K_BREAK K_POST_BREAK K_MAJOR K_AUTO { breakPart(7, 1); }
    | K_BREAK K_POST_BREAK K_MAJOR K_FIXED number { breakPart(7, 2, $5); }
    | K_BREAK K_POST_BREAK K_MAJOR K_INTERVAL number { breakPart(7, 3, $5); }
    | K_BREAK K_POST_BREAK K_MAJOR K_INTERVAL text
        {
            QString t = lastText();
            SetScriptAxisBreakPart(currentAxis, 7, 3, 0, &t);
        }
    | K_BREAK K_POST_BREAK K_MINOR K_AUTO { breakPart(8, 1); }
    | K_BREAK K_POST_BREAK K_MINOR K_FIXED number { breakPart(8, 0, $5); }
    ;
tick_kind : K_IN { $$ = 1; } | K_OUT { $$ = 2; } | K_BOTH { $$ = 3; } | K_NONE { $$ = 4; } ;
grid_kind : K_GRAY { $$ = 1; } | K_SOLID { $$ = 2; } | K_NONE { $$ = 3; } ;
gap_style : K_PLAIN { $$ = 1; } | K_FLAT { $$ = 2; } | K_SLANT { $$ = 3; } | K_CURVED { $$ = 4; } ;
post_scale : K_AUTO { $$ = 0; } | K_LINEAR { $$ = 1; } | K_LOG { $$ = 2; } | K_LN { $$ = 3; } | K_LOG2 { $$ = 4; } ;

/* Variable and curve-fit statements */
variable
    : K_VARIABLE number         { currentVariable = std::clamp(scriptInt($2), 1, 100); }
    | K_VARIABLE number K_TO number { currentVariable = SetScriptSetRangeValues(scriptInt($2), scriptInt($4)); }
    ;
fit
    : K_ADD_FIT number          { currentVariable = std::clamp(scriptInt($2), 1, 100); }
    | K_ADD_FIT number K_TO number { currentVariable = SetScriptSetRangeValues(scriptInt($2), scriptInt($4)); }
    ;
variable_stmt
    : K_MARKER_TYPE number      { variablePart(1, $2); }
    | K_MARKER_SIZE number      { variablePart(2, $2); }
    | K_MARKER_SIZE K_CUSTOM number { variablePart(3, $3); }
    | K_FILL_PATTERN number     { variablePart(4, $2); }
    | K_LINE_STYLE number       { variablePart(5, $2); }
    | K_LINE_STYLE K_NONE       { variablePart(5, 11); }
    | K_LINE_WIDTH number       { variablePart(6, $2); }
    | K_COLOR number            { variablePart(7, $2); }
    | K_LINE_COLOR number       { variablePart(7, $2); }
    | K_FILL_COLOR number       { variablePart(23, $2); }
    | K_SHOW_MARKERS K_NONE     { variablePart(8, 0); }
    | K_SHOW_MARKERS K_ALL      { variablePart(9, 0); }
    | K_SHOW_MARKERS K_FIXED number { variablePart(10, $3); }
    | K_SHOW_MARKERS K_FIXED K_CUSTOM number { variablePart(11, $4); }
    | K_SHOW_MARKERS K_PERCENTAGE number { variablePart(12, $3); }
    | K_SHOW_MARKERS K_EVERY_NTH number { variablePart(13, $3); }
    | K_CURVE_FIT K_LINE_STYLE number { variablePart(14, $3); }
    | K_CURVE_FIT K_LINE_STYLE K_NONE { variablePart(14, 11); }
    | K_CURVE_FIT K_LINE_WIDTH number { variablePart(15, $3); }
    | K_CURVE_FIT K_COLOR number { variablePart(16, $3); }
    | drop_line K_LINE_STYLE number { variablePart(17 + dropLine, $3); }
    | drop_line K_LINE_STYLE K_NONE { variablePart(17 + dropLine, 11); }
    | drop_line K_LINE_WIDTH number { variablePart(19 + dropLine, $3); }
    | drop_line K_COLOR number  { variablePart(21 + dropLine, $3); }
    ;
drop_line : K_DROP_LINE T_X { dropLine = 0; } | K_DROP_LINE T_Y { dropLine = 1; } ;
fit_stmt
    : K_LINEAR                  { fitPart(1); }
    | K_LOG                     { fitPart(2); }
    | K_POWER                   { fitPart(3); }
    | K_EXP                     { fitPart(4); }
    | K_SMOOTH                  { fitPart(5); }
    | K_CUBIC_SPLINE            { fitPart(6); }
    | K_INTERPOLATE             { fitPart(7); }
    | K_POLYNOMIAL number       { fitPart(8, $2); }
    | K_WEIGHTED number         { fitPart(9, $2); }
    | K_GENERAL number          { fitPart(10, $2); }
    | K_GENERAL number number   { fitPart(11, $2, $3); }
    ;

/* Group statements */
group_stmts : %empty | group_stmts group_stmt ;
group_stmt
    : K_TITLE text              { if (AddGroupTitle(lastText())) YYABORT; }
    | K_LEGEND text             { if (AddGroupLegend(lastText())) YYABORT; }
    | T_X number                { if (AddGroupVar(0, scriptInt($2))) YYABORT; }
    | T_Y number                { if (AddGroupVar(1, scriptInt($2))) YYABORT; }
    | T_Y number K_TO number    { if (AddGroupVarRange(1, scriptInt($2), scriptInt($4))) YYABORT; }
    | T_Y2 number               { if (AddGroupVar(2, scriptInt($2))) YYABORT; }
    | T_Y2 number K_TO number   { if (AddGroupVarRange(2, scriptInt($2), scriptInt($4))) YYABORT; }
    | T_X2 number               { if (AddGroupVar(3, scriptInt($2))) YYABORT; }
    | K_WINDOW number           { if (SetGWinPos(scriptInt($2))) YYABORT; }
    ;

%%
