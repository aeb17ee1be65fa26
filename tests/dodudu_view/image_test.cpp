/*
 * Tests how the map control takes in its image: the 3,000,000-pixel limit on bitmaps and on file
 * headers, damaged files, the choice of reader by extension, the image request and progress
 * events, saving and reloading with a calibration file, renaming and resizing. Each test gets a
 * fresh DodUduImage whose control is named Map1, so error texts can be compared whole. Most tests
 * call LoadFirstMap first and then ExpectFirstMapKept to show that a refused operation left name,
 * size, view and pixels untouched. Files live in a TempDir, written by SaveImage or edited byte by
 * byte in FileClaimingSize.
 */
#include <vek/dodudu/dodudu.h>
#include <vek/platform/image_io.h>
#include <vek/support/file_names.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "../dodudu_core/error_message.h"
#include "view_fixtures.h"

namespace vek {
namespace {

using testing::BitmapOf;
using testing::MessageOf;
using testing::Pattern;
using testing::SaveImage;
using testing::TempDir;

// A file whose header claims Width × Height pixels: a small image of the format with the size
// fields of its header overwritten (the pixels are never there).
std::string FileClaimingSize(const TempDir& dir, const std::string& name, const char* format, int width, int height) {
  // Starts from a real 16 × 16 file of the format, so only the size fields are edited and the
  // claimed size never matches the pixel data.
  const std::string path = SaveImage(dir, name, Pattern(16, 16), format);
  std::string bytes = TempDir::ReadFile(path);
  // Only the exact string JPG takes the JPEG branch; any other format, BMP in these tests, takes
  // the little-endian branch.
  if (std::string(format) == "JPG") {
    const std::size_t sof = bytes.find("\xFF\xC0");
    // Height, then width, are written big-endian into bytes 5 to 8 after the first match of the
    // marker; 30000 becomes the bytes 0x75 and 0x30, and two bytes cap a claim at 65535.
    bytes[sof + 5] = char(height >> 8), bytes[sof + 6] = char(height & 0xFF);
    bytes[sof + 7] = char(width >> 8), bytes[sof + 8] = char(width & 0xFF);
  } else {  // BMP: 32-bit little-endian width and height at offsets 18 and 22
    // Byte i of each field gets bits 8i to 8i + 7 of the value, so 30000 is written as 0x30, 0x75,
    // 0, 0.
    for (int i = 0; i < 4; ++i) bytes[18 + i] = char(width >> (8 * i)), bytes[22 + i] = char(height >> (8 * i));
  }
  return dir.WriteFile(name, bytes);
}

// Expected text of the size-limit error; the name Map1 comes from the fixture's constructor.
std::string LimitMessage(int w, int h) {
  return "Component \"Map1\": Cannot use map image, maximum of 3000000 pixels exceeded (size of map is " +
         std::to_string(w) + " x " + std::to_string(h) + ")";
}

class DodUduImage : public ::testing::Test {
 protected:
  DodUduImage() { Map.SetName("Map1"); }
  // Loads a 300 × 200 BMP as the present map, viewed from (5, 6).
  void LoadFirstMap() {
    // The view (5, 6) differs from the (0, 0) that an accepted load sets, so ExpectFirstMapKept
    // can tell a refused load from an accepted one.
    First = SaveImage(Dir, "first.bmp", Pattern(300, 200), "BMP");
    Map.SetMapImgName(First);
    Map.SetTopLeft({5, 6});
  }
  // The present map is still the first one, with its name, size, view and pixels.
  void ExpectFirstMapKept() {
    EXPECT_EQ(Map.MapImgFile(), First);
    EXPECT_EQ(Map.MapImgWidth(), 300);
    EXPECT_EQ(Map.MapImgHeight(), 200);
    EXPECT_EQ(Map.TopLeft(), (TPoint{5, 6}));
    // Compares every pixel, so a refused load that partly overwrote the bitmap also fails.
    EXPECT_EQ(Map.MapBitmap().Image(), Pattern(300, 200));
  }

  TempDir Dir;
  TDodUdu Map;
  std::string First;
};

TEST_F(DodUduImage, SizeLimitIsThreeMillionPixels) {
  LoadFirstMap();
  const auto exact = BitmapOf(Pattern(2000, 1500));
  // 853 × 3517 is one pixel over the limit, while 2000 × 1500 is exactly 3,000,000 and must pass.
  const auto oneMore = BitmapOf(Pattern(853, 3517));  // 3,000,001 pixels
  EXPECT_EQ(MessageOf([&] { Map.SetMapBitMap(*oneMore); }), LimitMessage(853, 3517));
  ExpectFirstMapKept();
  EXPECT_EQ(MessageOf([&] { Map.SetMapBitMap(*exact); }), "no error");
  EXPECT_EQ(Map.MapImgFile(), "$unknown$");
  EXPECT_EQ(Map.MapImgWidth(), 2000);
  EXPECT_EQ(Map.MapImgHeight(), 1500);
  EXPECT_EQ(Map.TopLeft(), (TPoint{0, 0}));
}

TEST_F(DodUduImage, HugeImagesAreRefusedFromTheirHeader) {
  LoadFirstMap();
  struct Case {
    const char* name;
    const char* format;
    int w, h;
  };
  // 30000 × 30000 claims 900 million pixels; 2000 × 1501 is 3,002,000, just over, and its
  // upper-case .JPG must still pick the JPEG reader.
  for (const Case& c : {Case{"bomb.jpg", "JPG", 30000, 30000}, Case{"bomb.bmp", "BMP", 30000, 30000},
                        Case{"onemore.JPG", "JPG", 2000, 1501}}) {
    const std::string path = FileClaimingSize(Dir, c.name, c.format, c.w, c.h);
    // The message carries the size from the header, so the refusal comes before any pixel is read.
    EXPECT_EQ(MessageOf([&] { Map.SetMapImgName(path); }), LimitMessage(c.w, c.h)) << c.name;
    ExpectFirstMapKept();
  }
  // Exactly 3,000,000 pixels read from a file.
  const std::string exact = SaveImage(Dir, "exact.jpg", Pattern(2000, 1500), "JPG");
  Map.SetMapImgName(exact);
  EXPECT_EQ(Map.MapImgWidth(), 2000);
  EXPECT_EQ(Map.MapImgHeight(), 1500);
}

TEST_F(DodUduImage, DamagedFilesRaiseTheImageErrorAndKeepTheMap) {
  LoadFirstMap();
  const std::string jpeg = SaveImage(Dir, "good.jpg", Pattern(64, 64), "JPG");
  // Neither garbage file has a usable header and the truncated JPEG keeps only 200 bytes, so each
  // must fail while decoding.
  const std::string damaged[] = {Dir.WriteFile("garbage.jpg", "this is no picture at all"),
                                 Dir.WriteFile("garbage.bmp", "BM and then nothing useful"),
                                 Dir.WriteFile("truncated.jpg", TempDir::ReadFile(jpeg).substr(0, 200))};
  for (const std::string& path : damaged) {
    try {
      Map.SetMapImgName(path);
      ADD_FAILURE() << path << " was accepted";
    } catch (const EVEKError& e) {
      // Damaged content must raise TImageError; an EVEKError is the wrong kind and fails the test.
      ADD_FAILURE() << path << ": " << e.what();
    } catch (const TImageError& e) {
      // The message must name the file without its folder.
      EXPECT_NE(std::string(e.what()).find(StripPath(path)), std::string::npos) << e.what();
    }
    ExpectFirstMapKept();
  }
}

TEST_F(DodUduImage, ExtensionsDecideTheReader) {
  LoadFirstMap();
  // Upper-case .JPG and .JPEG are read as JPEG.
  for (const char* name : {"MAP.JPG", "Map.Jpeg"}) {
    // Upper-case and mixed-case extensions, the four-letter .Jpeg included, still pick the JPEG
    // reader, as the 120 × 80 size shows.
    Map.SetMapImgName(SaveImage(Dir, name, Pattern(120, 80), "JPG"));
    EXPECT_EQ(Map.MapImgWidth(), 120) << name;
    EXPECT_EQ(Map.MapImgHeight(), 80) << name;
  }
  // A .png file loads nothing: the pixels stay and the name is taken.
  Map.SetMapImgName(First);
  // The view is moved off (0, 0) again so that the reset by the PNG load can be seen.
  Map.SetTopLeft({5, 6});
  const std::string png = SaveImage(Dir, "other.png", Pattern(40, 30), "PNG");
  // PNG has no reader here: the name is stored and the view reset, but the 300 × 200 pixels stay.
  Map.SetMapImgName(png);
  EXPECT_EQ(Map.MapImgFile(), png);
  EXPECT_EQ(Map.MapImgWidth(), 300);
  EXPECT_EQ(Map.MapBitmap().Image(), Pattern(300, 200));
  EXPECT_EQ(Map.TopLeft(), (TPoint{0, 0}));
  // A name that is no file: no map, silently; a letter case that differs from the disk's is found.
  Map.SetMapImgName(Dir.Path("missing.bmp"));
  // An absent file raises nothing and clears both name and map, unlike the PNG case where the name
  // was kept.
  EXPECT_EQ(Map.MapImgFile(), "");
  EXPECT_EQ(Map.MapImgWidth(), 0);
  // first.bmp was saved in lower case, so this load works only because the name is matched
  // regardless of letter case.
  Map.SetMapImgName(Dir.Path("FIRST.BMP"));
  EXPECT_EQ(Map.MapImgWidth(), 300);
}

TEST_F(DodUduImage, MapImageRequestMayReplaceTheFileRead) {
  const std::string local = SaveImage(Dir, "local.bmp", Pattern(70, 50), "BMP");
  std::string asked;
  // The handler gets the name by reference; whatever it leaves there is the file read.
  Map.SetOnMapImageRequest([&](TObject* sender, std::string& name) {
    EXPECT_EQ(sender, &Map);
    asked = name;
    name = local;
  });
  Map.SetMapImgName("https://example.org/remote.bmp");
  EXPECT_EQ(asked, "https://example.org/remote.bmp");
  // The control keeps the name asked for, while the 70 × 50 pixels come from the file substituted
  // by the handler.
  EXPECT_EQ(Map.MapImgFile(), "https://example.org/remote.bmp");
  EXPECT_EQ(Map.MapImgWidth(), 70);
  EXPECT_EQ(Map.MapBitmap().Image(), Pattern(70, 50));
}

TEST_F(DodUduImage, LoadingReportsProgress) {
  int starts = 0, ends = 0;
  Map.SetOnDataLoading([&](TObject*, TProgressStage stage, int) {
    starts += stage == TProgressStage::psStarting;
    ends += stage == TProgressStage::psEnding;
  });
  Map.SetMapImgName(SaveImage(Dir, "a.jpg", Pattern(30, 20), "JPG"));
  Map.SetMapImgName(SaveImage(Dir, "b.bmp", Pattern(30, 20), "BMP"));
  // One start and one end per load, for the JPEG and BMP readers alike.
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(ends, 2);
}

TEST_F(DodUduImage, SaveMapWritesImageAndCalibrationBesideEachOther) {
  LoadFirstMap();
  Map.SetCalibModel(TCalibModel::cmEquiRect);
  Map.AddCalibPoint(50.0, 10.0, 0, 0);
  Map.AddCalibPoint(50.0, 10.3, 300, 0);
  Map.AddCalibPoint(49.8, 10.0, 0, 200);
  // An unwritable place: the error passes and the name stays.
  EXPECT_THROW(Map.SaveMap(Dir.Path("no/such/folder/area.jpg"), "saved"), std::filesystem::filesystem_error);
  EXPECT_EQ(Map.MapImgFile(), First);
  std::filesystem::create_directory(Dir.Path("maps"));
  // Joined with a backslash and ending in .bmp, the image is still written as area.jpg beside
  // area.xml, and the stored name loses its folder.
  Map.SaveMap(Dir.Path("maps") + "\\area.bmp", "saved");
  EXPECT_EQ(Map.MapImgFile(), "area.jpg");
  EXPECT_TRUE(std::filesystem::exists(Dir.Path("maps/area.xml")));
  EXPECT_FALSE(std::filesystem::exists(Dir.Path("maps/area.bmp")));
  const TImageSize saved = ImageFileSize(Dir.Path("maps/area.jpg"));
  EXPECT_EQ(saved, (TImageSize{300, 200}));
  EXPECT_NE(TempDir::ReadFile(Dir.Path("maps/area.xml")).find("map=\"area.jpg\""), std::string::npos);
  // The pair loads again through the calibration file, from another current folder.
  TDodUdu again;
  // Loading the calibration file also loads the image it names, found beside it.
  again.SetCalDatName(Dir.Path("maps/area.xml"));
  EXPECT_EQ(again.CalibDataFile(), Dir.Path("maps/area.xml"));
  EXPECT_EQ(again.MapImgWidth(), 300);
  EXPECT_EQ(again.CalibModel(), TCalibModel::cmEquiRect);
  bool valid = false;
  // Pixel (0, 200) is the third calibration point, so its latitude survives the round trip as
  // 49.8.
  EXPECT_NEAR(again.CalcLatitude(0, 200, valid), 49.8, 1e-6);
  // A calibration file that does not exist forgets the map and keeps the file name.
  again.SetCalDatName(Dir.Path("maps/none.xml"));
  // The failed load keeps the old calibration file name but drops the map image.
  EXPECT_EQ(again.CalibDataFile(), Dir.Path("maps/area.xml"));
  EXPECT_EQ(again.MapImgFile(), "");
  EXPECT_EQ(again.MapImgWidth(), 0);
}

TEST_F(DodUduImage, CalibrationLoadsTheImageThroughTheRequestHandler) {
  SaveImage(Dir, "cal.bmp", Pattern(90, 60), "BMP");
  // The XML names the image in upper case while the disk holds it in lower case; its id x must
  // match the id passed below.
  Dir.WriteFile("cal.xml",
                "<?xml version=\"1.0\"?>\r\n\r\n<dodudu sig=\"VERIRorar\" vers=\"1.0\" id=\"x\" model=\"equirect\" "
                "map=\"CAL.BMP\" caption=\"C\">\r\n</dodudu>\r\n");
  std::string asked;
  Map.SetOnMapImageRequest([&](TObject*, std::string& name) { asked = name; });
  EXPECT_TRUE(Map.LoadCalDataFromXML(Dir.Path("cal.xml"), "x"));
  // The request is the calibration file's folder joined with the lower-cased name; the handler
  // leaves it unchanged, so that file is read.
  EXPECT_EQ(asked, Dir.Path("") + "/cal.bmp");  // the map name is lower-cased by the reader
  EXPECT_EQ(Map.MapImgWidth(), 90);
  EXPECT_EQ(Map.MapImgFile(), Dir.Path("") + "/cal.bmp");
  EXPECT_EQ(Map.Caption(), "C");
  EXPECT_EQ(Map.CalibModel(), TCalibModel::cmEquiRect);
}

TEST_F(DodUduImage, RenameMapImg) {
  EXPECT_FALSE(Map.RenameMapImg("anything"));  // no map
  LoadFirstMap();
  // A name with nothing usable left after cleaning is refused with false.
  EXPECT_FALSE(Map.RenameMapImg("***"));  // nothing left of the name
  // Spaces are dropped and the extension of the existing file replaces .jpg, so the BMP becomes
  // NewName.bmp in the same folder.
  EXPECT_TRUE(Map.RenameMapImg("New Name.jpg"));
  EXPECT_EQ(Map.MapImgFile(), Dir.Path("") + "/NewName.bmp");
  EXPECT_TRUE(std::filesystem::exists(Dir.Path("NewName.bmp")));
  EXPECT_FALSE(std::filesystem::exists(First));
  // Another file of the new name is never replaced.
  const std::string other = SaveImage(Dir, "taken.bmp", Pattern(8, 8), "BMP");
  // An existing target is never overwritten: the call throws and the control's name stays.
  EXPECT_THROW(Map.RenameMapImg("taken"), std::filesystem::filesystem_error);
  EXPECT_EQ(Map.MapImgFile(), Dir.Path("") + "/NewName.bmp");
  EXPECT_EQ(ImageFileSize(other), (TImageSize{8, 8}));
  // The file gone: nothing to rename.
  std::filesystem::remove(Dir.Path("NewName.bmp"));
  EXPECT_FALSE(Map.RenameMapImg("again"));
}

TEST_F(DodUduImage, ResizeMapScalesImageAndCalibrationPoints) {
  const auto image = BitmapOf(Pattern(1000, 600));
  Map.SetMapBitMap(*image);
  Map.SetCalibModel(TCalibModel::cmEquiRect);
  // The expected positions round halves to the even neighbour: 2.5 and 0.5 go down, 3.5 and 499.5
  // go up.
  Map.AddCalibPoint(50.0, 10.0, 5, 7);    // 2.5 → 2, 3.5 → 4
  Map.AddCalibPoint(50.0, 11.0, 999, 1);  // 499.5 → 500, 0.5 → 0
  Map.AddCalibPoint(49.0, 10.0, 0, 600);
  Map.SetTopLeft({40, 30});
  Map.ResizeMap(0.5);
  EXPECT_EQ(Map.MapImgWidth(), 500);
  EXPECT_EQ(Map.MapImgHeight(), 300);
  EXPECT_EQ(Map.MapBitmap().Width(), 500);
  EXPECT_EQ(Map.TopLeft(), (TPoint{0, 0}));
  const TCalibData& data = Map.CalibData();
  EXPECT_EQ((TPoint{data.CalQuads[0].MapX, data.CalQuads[0].MapY}), (TPoint{2, 4}));
  EXPECT_EQ((TPoint{data.CalQuads[1].MapX, data.CalQuads[1].MapY}), (TPoint{500, 0}));
  EXPECT_EQ((TPoint{data.CalQuads[2].MapX, data.CalQuads[2].MapY}), (TPoint{0, 300}));
  // The calibration was refitted on the new pixels.
  bool valid = false;
  // The third point moved from (0, 600) to (0, 300) still gives latitude 49, so the fit uses the
  // scaled positions.
  EXPECT_NEAR(Map.CalcLatitude(0, 300, valid), 49.0, 1e-6);
  // Longer edge 800 on 1000 × 600.
  Map.SetMapBitMap(*image);
  // The integer overload sets the longer edge: 800 / 1000 = 0.8, so the height 600 becomes 480.
  Map.ResizeMap(std::int32_t{800});
  EXPECT_EQ(Map.MapImgWidth(), 800);
  EXPECT_EQ(Map.MapImgHeight(), 480);
}

TEST_F(DodUduImage, ResizeMapRefusesWhatCannotBeDone) {
  const std::string prefix = "Component \"Map1\": cannot resize the map image: ";
  EXPECT_EQ(MessageOf([&] { Map.ResizeMap(0.5); }), prefix + "there is no map image");
  EXPECT_EQ(MessageOf([&] { Map.ResizeMap(std::int32_t{800}); }), prefix + "there is no map image");
  LoadFirstMap();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double factor;
    std::string reason;
  };
  // Bad factors are named in the message; finite ones are checked on the rounded result: 300 ×
  // 0.002 = 0.6 gives 1, 200 × 0.002 = 0.4 gives 0, and 1e9 gives sizes far beyond 32 bits,
  // printed in full.
  for (const Case& c :
       {Case{0, "the factor 0 is not a finite number above 0"},
        Case{-2, "the factor -2 is not a finite number above 0"},
        Case{inf, "the factor inf is not a finite number above 0"},
        Case{std::nan(""), "the factor nan is not a finite number above 0"},
        Case{0.001, "the result would be 0 x 0 pixels"}, Case{0.002, "the result would be 1 x 0 pixels"},
        Case{1e9, "the result would be 300000000000 x 200000000000 pixels"}}) {
    EXPECT_EQ(MessageOf([&] { Map.ResizeMap(c.factor); }), prefix + c.reason) << c.factor;
    ExpectFirstMapKept();
  }
  // A longer edge of 0 yields the same message as a factor of 0.
  EXPECT_EQ(MessageOf([&] { Map.ResizeMap(std::int32_t{0}); }), prefix + "the factor 0 is not a finite number above 0");
  ExpectFirstMapKept();
}

}  // namespace
}  // namespace vek
