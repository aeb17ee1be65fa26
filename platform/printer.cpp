// The printer: QPrinter with a PDF file where no printer is set up.

#include <vek/platform/printer.h>

#include <vek/support/errors.h>

#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

namespace vek {

// A QPrinter exists from construction, so Resolution, PageWidth and PageHeight answer before the
// first job.
TPrinter::TPrinter() : FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

// Ending an active painter finishes the open job, as EndDoc would.
TPrinter::~TPrinter() {
  if (FPainter.isActive()) FPainter.end();
}

void TPrinter::SetOutputFileName(std::string Name) {
  if (!Printing()) FOutputFileName = std::move(Name);
}

void TPrinter::BeginDoc() {
  if (Printing()) throw EVEKError("Printing: a print job is open already");
  // Each job gets a fresh QPrinter, so an earlier job's output format or file is not carried over.
  FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // Example: an empty name with no default printer writes "print.pdf"; an empty name with a
  // default printer prints there.
  if (!FOutputFileName.empty() || QPrinterInfo::defaultPrinter().isNull()) {
    FPrinter->setOutputFormat(QPrinter::PdfFormat);
    FPrinter->setOutputFileName(QString::fromStdString(FOutputFileName.empty() ? "print.pdf" : FOutputFileName));
  }
  // Printing() reads the painter, so a failed begin leaves no job open.
  if (!FPainter.begin(FPrinter.get())) throw EVEKError("Printing: the printer or its output file cannot be opened");
}

void TPrinter::NewPage() {
  if (!Printing()) throw EVEKError("Printing: no print job is open");
  FPrinter->newPage();
}

void TPrinter::EndDoc() {
  if (Printing()) FPainter.end();
}

void TPrinter::Abort() {
  if (!Printing()) return;
  // The printer is aborted while the painter is still active; ending the painter then makes
  // Printing() false.
  FPrinter->abort();
  FPainter.end();
}

int TPrinter::Resolution() const { return FPrinter->resolution(); }

int TPrinter::PageWidth() const { return FPrinter->width(); }

int TPrinter::PageHeight() const { return FPrinter->height(); }

TPrinter* Printer() {
  static TPrinter printer;
  return &printer;
}

}  // namespace vek
