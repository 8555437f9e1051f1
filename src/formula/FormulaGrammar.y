/* The formula grammar. Its actions are the code generator: each construct
   appends its calculator steps, in postfix order, as it is recognised. */
%code requires {
#include <QString>
}

%code {
#include "formula/FormulaCompiler.h"
#include "formula/FormulaLexer.h"

int formulaParser_lex();
void formulaParser_error(const char *message);

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

using namespace FormulaCodegen;
}

%define api.prefix {formulaParser_}
%define api.value.type {double}

%token DOUBLE_POINT 257 BAD_WORD 258 END_OF_TEXT 259 ARG_SEP 260 NUMBER 261 COLUMN 262 MEMORY 263
%token STRING 264 COMPARE 265 PI 266 MACRO 267 FUNC 268 FIT_FUNC 269 NOARG_FUNC 270 COLUMN_FUNC 271
%token CORR 272 STAT 273 CELL 274 SCRIPT 275 MASK 276 UNMASK 277 NAME 278 TABLE 279

/* Lowest first. REF makes a reference followed by "=" an assignment. */
%precedence REF
%right '='
%left '?' ':'
%left '|' '&'
%left COMPARE
%left '+' '-'
%left '*' '/' '%'
%precedence UNARY
%left '^' '!'

/* "(" reference ")" stays a reference (column, memory, cell), by shifting. */
%expect 3

%%

formula
    : expr END_OF_TEXT          { if (finish()) YYABORT; YYACCEPT; }
    | name_stmt END_OF_TEXT     { if (finish()) YYABORT; YYACCEPT; }
    | command END_OF_TEXT       { if (finish()) YYABORT; YYACCEPT; }
    | END_OF_TEXT               { if (finish()) YYABORT; YYACCEPT; }
    ;

column_ref
    : COLUMN                    { $$ = $1; }
    | '(' column_ref ')'        { $$ = $2; }
    ;

memory_ref
    : MEMORY                    { $$ = $1; }
    | '(' memory_ref ')'        { $$ = $2; }
    ;

cell_ref
    : CELL '(' expr ARG_SEP expr ')'    { $$ = 0; }
    | '(' cell_ref ')'                  { $$ = 0; }
    ;

expr
    : NUMBER                    { if (number($1)) YYABORT; }
    | PI                        { if (push(31, 0)) YYABORT; }
    | column_ref '=' expr       { if (plainStep(6, $1)) YYABORT; }
    | memory_ref '=' expr       { if (plainStep(32, $1)) YYABORT; }
    | cell_ref '=' expr         { if (operation(126, 0, -2)) YYABORT; }
    | expr '|' '|' expr         { if (operation(104, 6, -1)) YYABORT; }
    | expr '&' '&' expr         { if (operation(104, 7, -1)) YYABORT; }
    | expr COMPARE expr         { if (operation(104, $2, -1)) YYABORT; }
    | expr '+' expr             { if (operation(2, 0, -1)) YYABORT; }
    | expr '-' expr             { if (operation(3, 0, -1)) YYABORT; }
    | expr '/' expr             { if (operation(5, 0, -1)) YYABORT; }
    | expr '*' expr             { if (operation(4, 0, -1)) YYABORT; }
    | expr '%' expr             { if (operation(56, 0, -1)) YYABORT; }
    | expr '^' expr             { if (operation(12, 0, -1)) YYABORT; }
    | expr '!'                  { if (operation(132, 0, 0)) YYABORT; }
    | '-' expr %prec UNARY      { if (operation(28, 0, 0)) YYABORT; }
    | '+' expr %prec UNARY      { clearPending(); }
    | expr '?' expr ':' expr    { if (operation(105, 0, -2)) YYABORT; }
    | '(' expr ')'              { clearPending(); }
    | func_call                 { clearPending(); }
    | list_stat                 { if (operation(112 + int($1), 0, -3)) YYABORT; }
    | column_ref %prec REF      { if (push(7, $1)) YYABORT; }
    | memory_ref %prec REF      { if (push(33, $1)) YYABORT; }
    | cell_ref %prec REF        { if (operation(125, 0, -1)) YYABORT; }
    | DOUBLE_POINT              { YYABORT; }
    | error END_OF_TEXT         { YYABORT; }
    ;

func_call
    : FUNC '(' expr ')'                                  { if (operation(int($1), 0, 0)) YYABORT; }
    | FIT_FUNC '(' expr ARG_SEP column_ref ')'           { if (operation(int($1), $5, 0)) YYABORT; }
    | FIT_FUNC '(' string_arg ARG_SEP expr ARG_SEP column_ref ')'
                                                         { if (generalFit(int($1), $7)) YYABORT; }
    | TABLE '(' expr ARG_SEP column_ref ARG_SEP column_ref ')'
                                                         { if (twoColumns(109, $7, $5, -2)) YYABORT; }
    | NOARG_FUNC '(' ')'                                 { if (push(int($1), 0)) YYABORT; }
    | COLUMN_FUNC '(' column_ref ')'                     { if (push(int($1), $3)) YYABORT; }
    | CORR '(' column_ref ARG_SEP column_ref ')'         { if (twoColumns(149, $3, $5, -1)) YYABORT; }
    | STAT '(' column_ref ')'                            { if (columnStatistic(int($1), int($3))) YYABORT; }
    | STAT '(' expr ':' expr ')'                         { if (operation(148, $1, -1)) YYABORT; }
    ;

list_head
    : STAT '(' '['              { $$ = $1; }
    ;

list_rows
    : list_head ARG_SEP                 { $$ = $1; if (wholeRange(1000000)) YYABORT; }
    | list_head expr ':' expr ARG_SEP   { $$ = $1; }
    ;

list_stat
    : list_rows ']' ')'                 { $$ = $1; if (wholeRange(1000)) YYABORT; }
    | list_rows expr ':' expr ']' ')'   { $$ = $1; }
    ;

string_arg
    : STRING                    { takeString(); }
    | '(' string_arg ')'
    ;

name_stmt
    : NAME '(' string_arg ARG_SEP column_ref ')'    { if (nameColumn($5)) YYABORT; }
    | '(' name_stmt ')'
    ;

command
    : SCRIPT '(' ')'                            { if (plainStep(102, 0)) YYABORT; }
    | SCRIPT '(' string_arg ')'                 { if (loadScript()) YYABORT; }
    | MASK '(' expr ARG_SEP column_ref ')'      { if (operation(106, $5, 0)) YYABORT; }
    | UNMASK '(' expr ARG_SEP column_ref ')'    { if (operation(107, $5, 0)) YYABORT; }
    | MACRO '(' string_arg ')'                  { macroCall(); YYACCEPT; }
    | '(' command ')'
    ;

%%

int formulaParser_lex()
{
    const int token = formALG_lex();
    formulaParser_lval = formALG_lval;
    return token;
}

void formulaParser_error(const char *message)
{
    formALG_error(message);
}

int runFormulaGrammar()
{
    return formulaParser_parse();
}
