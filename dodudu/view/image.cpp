// The map control's image: taking it in from a file or a bitmap, the size limit, writing it
// back, renaming its file, resampling it, and the pre-scaled image cache.

#include <vek/dodudu/dodudu.h>

#include <vek/platform/image_io.h>
#include <vek/support/ascii.h>
#include <vek/support/errors.h>
#include <vek/support/file_names.h>
#include <vek/support/rounding.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

namespace vek {

namespace {

// Manages the control's map image in GrafBmp: reading it from a file (SetMapImgName) or copying a
// bitmap (SetMapBitMap), both gated by CheckImageSize and finished by TakeMapImage, which records
// name and size in the calibration and repaints. SaveMap and RenameMapImg change files on disk and
// the name the calibration keeps; ResizeMap resamples the pixels and scales the calibration points
// with them. Each path that replaces pixels sets FCacheMag to 0, so RefreshImageCache no longer
// finds its cache current for a positive magnification. File reads and resizes build the new
// pixels in a separate bitmap and swap them in only after every check passes.
enum class TImageKind { Jpeg, Bmp, Other };

// The extension's letter case is ignored: "MAP.JPEG" is Jpeg, "a.Bmp" is Bmp, "a.png" is Other.
TImageKind KindOfName(std::string_view name) {
  const std::string ext = ExtractFileExt(name);
  if (SameTextAscii(ext, ".jpg") || SameTextAscii(ext, ".jpeg")) return TImageKind::Jpeg;
  if (SameTextAscii(ext, ".bmp")) return TImageKind::Bmp;
  return TImageKind::Other;
}

TStretchMode StretchModeFor(bool antiAlias) {
  return antiAlias ? TStretchMode::smHalftone : TStretchMode::smColorOnColor;
}

}  // namespace

void TDodUdu::CheckImageSize(std::int64_t width, std::int64_t height) const {
  // The product is 64-bit, so two 32-bit sides cannot overflow. Example: 2000 × 1500 = 3,000,000
  // passes; 2000 × 1501 raises.
  if (width * height <= MaxMapImagePixels) return;
  Raise("Cannot use map image, maximum of " + std::to_string(MaxMapImagePixels) + " pixels exceeded (size of map is " +
        std::to_string(width) + " x " + std::to_string(height) + ")");
}

void TDodUdu::TakeMapImage(const std::string& name) {
  FCalibration.SetMapImageName(name);
  // The size comes from the pixels now held; the name is the caller's, never one substituted by
  // OnMapImageRequest.
  FCalibration.SetMapImageSize(GrafBmp->Width(), GrafBmp->Height());
  FTopLeft = {0, 0};
  Paint();
}

void TDodUdu::SetMapImgName(const std::string& S) {
  std::string fileName = S;
  // The handler may change fileName; only that name is read, while S is what gets recorded.
  if (FOnMapImgRequest) FOnMapImgRequest(this, fileName);
  FCacheMag = 0;
  // A missing file is not an error: the calibration gets an empty name and size 0, and the old
  // pixels stay in GrafBmp.
  if (!FileExistsResolved(fileName)) {
    FCalibration.SetMapImageName({});
    FCalibration.SetMapImageSize(0, 0);
    Paint();
    return;
  }
  const TImageKind kind = KindOfName(fileName);
  if (kind == TImageKind::Other) {
    // Nothing is read: the present pixels stay, under the new name.
    CheckImageSize(GrafBmp->Width(), GrafBmp->Height());
    TakeMapImage(S);
    return;
  }
  // The header's size is checked before the pixels are allocated; the new pixels replace the
  // old ones only once they are read and checked.
  const TImageSize header = ImageFileSize(fileName);
  CheckImageSize(header.Width, header.Height);
  // Separate from GrafBmp, so an exception while reading or in the second check leaves the current
  // image in place.
  auto image = std::make_unique<TBitmap>();
  if (kind == TImageKind::Jpeg) {
    TJPEGImage jpeg;
    jpeg.SetOnProgress(FOnDataLoading);
    jpeg.LoadFromFile(fileName);
    image->Assign(&jpeg);
  } else {
    image->SetOnProgress(FOnDataLoading);
    image->LoadFromFile(fileName);
    image->SetOnProgress({});
  }
  // Checked again on the decoded pixels before they replace the old ones.
  CheckImageSize(image->Width(), image->Height());
  // After the swap, image holds the old pixels and frees them when the method returns.
  GrafBmp.swap(image);
  TakeMapImage(S);
}

void TDodUdu::SetMapBitMap(const TBitmap& Value) {
  FCacheMag = 0;
  // Checked before Assign, so an oversized bitmap leaves the pixels untouched.
  CheckImageSize(Value.Width(), Value.Height());
  GrafBmp->Assign(&Value);
  TakeMapImage(std::string(UnknownMapName));
}

void TDodUdu::SaveMap(const std::string& FileName, const std::string& DataID) {
  const std::string path = ExtractFilePath(FileName), previous = MapImgFile();
  // The calibration file names the image by its bare name.
  FCalibration.SetMapImageName(StripExtension(StripPath(FileName)) + ".jpg");
  try {
    FCalibration.SaveCalDataAsXML(StripExtension(FileName) + ".xml", DataID);
    TJPEGImage jpeg;
    jpeg.SetOnProgress(FOnDataLoading);
    jpeg.Assign(GrafBmp.get());
    jpeg.SaveToFile(ResolveFileName(path + MapImgFile()));
  } catch (...) {
    // A failure of either write restores the previous name before the exception moves on.
    FCalibration.SetMapImageName(previous);
    throw;
  }
}

bool TDodUdu::RenameMapImg(const std::string& Name) {
  const std::string stem = StripExtension(ReduceStringToFN83CompliantChars(Name));
  const std::string& current = MapImgFile();
  // Each refusal returns false before anything on disk or in the calibration changes.
  if (current.empty() || stem.empty() || !FileExistsResolved(current)) return false;
  const std::string target = ExtractFilePath(current) + stem + ExtractFileExt(current);
  const std::filesystem::path from = ResolveFileName(current), to = ResolveFileName(target);
  // Like the original platform's rename, never replace another file.
  if (std::filesystem::exists(to) && !std::filesystem::equivalent(from, to))
    throw std::filesystem::filesystem_error("cannot rename the map image", from, to,
                                            std::make_error_code(std::errc::file_exists));
  std::filesystem::rename(from, to);
  FCalibration.SetMapImageName(target);
  return true;
}

void TDodUdu::ResizeMap(double Magnification) {
  const std::string prefix = "cannot resize the map image: ";
  if (MapImgFile().empty() || GrafBmp->Empty()) Raise(prefix + "there is no map image");
  // Written with ! so that a NaN factor is refused as well.
  if (!(std::isfinite(Magnification) && Magnification > 0)) {
    char text[96];
    std::snprintf(text, sizeof text, "the factor %g is not a finite number above 0", Magnification);
    Raise(prefix + text);
  }
  // nearbyint rounds in the current mode, half to even by default: 1000 × 0.5 gives 500, and 3 ×
  // 0.5 gives 2.
  const double w = std::nearbyint(GrafBmp->Width() * Magnification);
  const double h = std::nearbyint(GrafBmp->Height() * Magnification);
  // Infinite or NaN sizes compare false here and are refused too; both sides must fit an int for
  // SetSize.
  if (!(w >= 1 && h >= 1 && w <= std::numeric_limits<int>::max() && h <= std::numeric_limits<int>::max())) {
    char text[128];
    std::snprintf(text, sizeof text, "the result would be %.0f x %.0f pixels", w, h);
    Raise(prefix + text);
  }
  auto resized = std::make_unique<TBitmap>();
  // A failed allocation becomes the component's error while GrafBmp is still untouched.
  try {
    resized->SetSize(static_cast<int>(w), static_cast<int>(h));
  } catch (const std::bad_alloc&) {
    char text[128];
    std::snprintf(text, sizeof text, "the result of %.0f x %.0f pixels cannot be allocated", w, h);
    Raise(prefix + text);
  }
  resized->SetPixelFormat(GrafBmp->PixelFormat());
  StretchBlt(resized->Canvas(), TRect{0, 0, int(w), int(h)}, *GrafBmp, TRect{0, 0, GrafBmp->Width(), GrafBmp->Height()},
             StretchModeFor(FAntiAlias));
  FCacheMag = 0;
  GrafBmp.swap(resized);

  // A copy of the calibration data is edited and stored back whole. Example at factor 0.5: a point
  // at (301, 200) moves to (150, 100), with 150.5 rounding to even.
  TCalibData data = FCalibration.CalibData();
  const auto scale = [Magnification](std::int32_t& v) { v = RoundInt(Magnification * v); };
  for (std::int32_t l = 0; l < ValidCalLines(data); ++l) {
    TCalibLine& line = data.CalLines[static_cast<std::size_t>(l)];
    for (std::int32_t p = 0; p < ValidLinePoints(line); ++p) {
      scale(line.CalPoints[static_cast<std::size_t>(p)].X);
      scale(line.CalPoints[static_cast<std::size_t>(p)].Y);
    }
  }
  for (std::int32_t q = 0; q < ValidCalQuads(data); ++q) {
    scale(data.CalQuads[static_cast<std::size_t>(q)].MapX);
    scale(data.CalQuads[static_cast<std::size_t>(q)].MapY);
  }
  FCalibration.SetCalibData(data);
  FCalibration.SetMapImageSize(GrafBmp->Width(), GrafBmp->Height());
  // The recalculation's own repaint is held back; Paint runs once after TopLeft is reset.
  WithoutRepaint([this] { FCalibration.RecalcCalibration(); });
  FTopLeft = {0, 0};
  Paint();
}

void TDodUdu::ResizeMap(std::int32_t LongerEdgeLength) {
  // Uses the recorded size: 1000 × 800 with 500 gives 0.5. A recorded size of 0 gives an infinite
  // or NaN factor, which the other overload refuses.
  ResizeMap(double(LongerEdgeLength) / std::max(MapImgWidth(), MapImgHeight()));
}

// ---- image cache ----

void TDodUdu::RefreshImageCache() {
  // Refills only when magnification or anti-aliasing changed and the magnification is below
  // FCacheMagLimit. Example: limit 2/3 and magnification 0.5 give a 500 × 400 cache for a 1000 ×
  // 800 image; at 1.0 nothing is cached.
  if ((FCacheMag == FMagnify && FCacheAA == FAntiAlias) || !(FCacheMagLimit > FMagnify)) return;
  if (FZoomDragPreview) return;  // a zoom drag refills the cache once, when it ends
  const int w = RoundInt(GrafBmp->Width() * FMagnify), h = RoundInt(GrafBmp->Height() * FMagnify);
  FImgCache->SetSize(w, h);
  StretchBlt(FImgCache->Canvas(), TRect{0, 0, w, h}, *GrafBmp, TRect{0, 0, GrafBmp->Width(), GrafBmp->Height()},
             StretchModeFor(FAntiAlias));
  // Recorded only after the stretch, so a refill that raises is tried again on the next call.
  FCacheMag = FMagnify;
  FCacheAA = FAntiAlias;
}

}  // namespace vek
