#pragma once
// The printer: one print job at a time, drawn through a QPainter on a QPrinter. Without a
// printer set up on the system (or when an output file is named) the job writes a PDF file.

#include <vek/platform/export.h>
#include <QPainter>

#include <memory>
#include <string>

class QPrinter;

namespace vek {

/// The process's printer (Printer()). Not thread-safe; belongs to the user-interface thread.
class VEK_PLATFORM_EXPORT TPrinter {
 public:
  TPrinter();
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  /// The PDF file a job writes (UTF-8). Empty (the default): the system's default printer, or
  /// "print.pdf" in the current folder when there is none.
  const std::string& OutputFileName() const { return FOutputFileName; }
  /// Names the PDF file of the next job; ignored while a job is open.
  void SetOutputFileName(std::string Name);

  /// Starts a job (one page so far). Raises EVEKError when a job is open already or the
  /// printer or file cannot be opened.
  void BeginDoc();
  /// Starts a new page of the open job; raises EVEKError when none is open.
  void NewPage();
  /// Finishes the open job (the file is complete, or the job is sent); nothing without a job.
  void EndDoc();
  /// Ends the open job, discarding what the printer allows to discard; nothing without a job.
  void Abort();
  /// Whether a job is open.
  bool Printing() const { return FPainter.isActive(); }

  /// The painter of the open job (device pixels of the page, origin at its printable top-left).
  QPainter& Painter() { return FPainter; }
  /// Device pixels (dots) per inch of the job (of the next job while none is open).
  int Resolution() const;
  /// The printable area of a page in dots.
  int PageWidth() const;
  int PageHeight() const;

 private:
  std::unique_ptr<QPrinter> FPrinter;
  QPainter FPainter;
  std::string FOutputFileName;
};

/// The printer object.
VEK_PLATFORM_EXPORT TPrinter* Printer();

}  // namespace vek
