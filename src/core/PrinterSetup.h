#pragma once

class PaperSize;
class QPrinter;

// Gives a printer the page size and orientation of a paper record. A custom
// paper (page size id 30) becomes a page of its own size in points.
void SetUpPrinterPage(QPrinter &printer, const PaperSize &paper);
