#pragma once

// The plot-script command language: the reader, the parse result and the
// parser. Callers prepare a text with initPlotScriptLex, parse it with
// plotScriptALG_parse (0 on success) and read getScriptParserData().

#include "plotscript/PlotScriptLexer.h"
#include "plotscript/ScriptParserData.h"

int plotScriptALG_parse();
