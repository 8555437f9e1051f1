#pragma once

// The six drawing attributes of a drawing object, the plot tools and the
// layout page background.
class Attributes
{
public:
    short fillPattern = 0;   // 0 leaves the interior unpainted
    short penPattern = 1;    // 0 draws no frame or line, 1 solid foreground
    short foreColor = 7;     // colour-table index
    short backColor = 0;
    short lineThickness = 0; // thickness index 0 to 11
    short lineStyle = 0;     // dash style; 8 strokes nothing
};
