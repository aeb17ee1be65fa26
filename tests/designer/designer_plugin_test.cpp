// The Qt Designer plugin as Designer uses it: loaded from its file by QPluginLoader, the widgets
// made through its interface.

#include <vek/dodudu/dodudu.h>
#include <vek/geoatlas/geoatlas.h>

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QColor>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QWidget>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>

namespace vek {
namespace {

// The class and object name of the widget element of a widget's domXml; empty when the XML is bad.
std::pair<QString, QString> DomWidget(const QString& xml) {
  // Reads the XML to its end. Each widget start element overwrites the pair, so the last one
  // counts, and a parse error anywhere discards whatever was found.
  QXmlStreamReader reader(xml);
  std::pair<QString, QString> widget;
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"widget")
      widget = {reader.attributes().value("class").toString(), reader.attributes().value("name").toString()};
  }
  return reader.hasError() ? std::pair<QString, QString>{} : widget;
}

// Before each test, loads the plugin from the path in VEK_DESIGNER_PLUGIN and indexes its widgets
// by their Designer name. A failed assertion in SetUp ends the test before its body runs.
class DesignerPlugin : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Loader.load()) << Loader.errorString().toStdString();
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(Loader.instance());
    ASSERT_NE(collection, nullptr);
    for (QDesignerCustomWidgetInterface* widget : collection->customWidgets()) Widgets[widget->name()] = widget;
  }

  QPluginLoader Loader{QStringLiteral(VEK_DESIGNER_PLUGIN)};
  std::map<QString, QDesignerCustomWidgetInterface*> Widgets;
};

TEST_F(DesignerPlugin, OffersBothWidgetsInOneGroupWithIconsAndTheirHeaders) {
  // Exactly two widgets are expected. Each must share the first entry's group, give a non-empty
  // icon at 22 by 22 pixels and name its include header.
  ASSERT_EQ(Widgets.size(), 2u);
  const std::map<QString, QString> headers = {{"vek::TDodUdu", "vek/dodudu/dodudu.h"},
                                              {"vek::TGeoAtlas", "vek/geoatlas/geoatlas.h"}};
  for (const auto& [name, header] : headers) {
    ASSERT_TRUE(Widgets.count(name)) << name.toStdString();
    QDesignerCustomWidgetInterface* widget = Widgets[name];
    EXPECT_EQ(widget->group(), Widgets.begin()->second->group());
    EXPECT_FALSE(widget->icon().isNull()) << name.toStdString();
    EXPECT_FALSE(widget->icon().pixmap(22, 22).isNull()) << name.toStdString();
    EXPECT_EQ(widget->includeFile(), header);
    EXPECT_FALSE(widget->isContainer());
    // The domXml must be well-formed, name the widget's own class and give a non-empty object
    // name.
    EXPECT_EQ(DomWidget(widget->domXml()).first, name) << widget->domXml().toStdString();
    EXPECT_FALSE(DomWidget(widget->domXml()).second.isEmpty());
  }
}

TEST_F(DesignerPlugin, CreatesTheMapControlInItsDesignStateWithEditableProperties) {
  ASSERT_TRUE(Widgets.count("vek::TDodUdu"));
  QWidget form;
  // The form becomes the widget's parent, so Qt deletes the widget together with the form at the
  // end of the test.
  QWidget* widget = Widgets["vek::TDodUdu"]->createWidget(&form);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->parent(), &form);
  auto* map = qobject_cast<TDodUdu*>(widget);
  ASSERT_NE(map, nullptr) << widget->metaObject()->className();
  // A widget made through the plugin must be in its design state.
  EXPECT_TRUE(map->Designing());

  EXPECT_TRUE(widget->setProperty("GratLineDist", 2.5));
  EXPECT_EQ(widget->property("GratLineDist").toDouble(), 2.5);
  EXPECT_EQ(map->GratLineDist(), 2.5);
  // Colours go in as QColor but are kept as 0x00BBGGRR: red 0x10, green 0x20 and blue 0x30 read
  // back as 0x302010.
  EXPECT_TRUE(widget->setProperty("ColorBackGnd", QColor(0x10, 0x20, 0x30)));
  EXPECT_EQ(widget->property("ColorBackGnd").value<QColor>(), QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(map->ColorBackGnd(), 0x302010u);
  // An enumerated property is set by its name, as a form stores it.
  EXPECT_TRUE(widget->setProperty("MouseAction", QString("mamZoomDrag")));
  EXPECT_EQ(map->MouseAction(), TMouseActMode::mamZoomDrag);
  EXPECT_TRUE(widget->setProperty("CalibModel", QString("cmUTM")));
  EXPECT_EQ(map->CalibModel(), TCalibModel::cmUTM);
}

// The property editor edits booleans, numbers, colours, texts and Qt enums; a published
// property of any other type would show in it greyed out.
TEST_F(DesignerPlugin, EveryPublishedPropertyHasATypeThePropertyEditorEdits) {
  // propertyOffset skips the properties inherited from QWidget and its bases, so only those each
  // class declares itself are checked.
  for (const QMetaObject* meta : {&TDodUdu::staticMetaObject, &TGeoAtlas::staticMetaObject}) {
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
      const QMetaProperty property = meta->property(i);
      const int type = property.metaType().id();
      const bool editable = property.isEnumType() || type == QMetaType::Bool || type == QMetaType::Int ||
                            type == QMetaType::Double || type == QMetaType::QColor || type == QMetaType::QString;
      // A failure reports the class, the property and its type name.
      EXPECT_TRUE(editable) << meta->className() << "::" << property.name() << " is " << property.typeName();
    }
  }
}

TEST_F(DesignerPlugin, CreatesTheAtlasInItsDesignStateWithEditableProperties) {
  ASSERT_TRUE(Widgets.count("vek::TGeoAtlas"));
  QWidget form;
  auto* atlas = qobject_cast<TGeoAtlas*>(Widgets["vek::TGeoAtlas"]->createWidget(&form));
  ASSERT_NE(atlas, nullptr);
  EXPECT_TRUE(atlas->Designing());
  // The atlas's current map control must also be in its design state.
  EXPECT_TRUE(atlas->CurrentMap()->Designing());

  EXPECT_TRUE(atlas->setProperty("MapOutlineColor", QColor(0x11, 0x22, 0x33)));
  // Same byte order as the map's colours: 0x11, 0x22, 0x33 is kept as 0x332211.
  EXPECT_EQ(atlas->MapOutlineColor(), 0x332211u);
  EXPECT_EQ(atlas->property("MapOutlineColor").value<QColor>(), QColor(0x11, 0x22, 0x33));
  EXPECT_TRUE(atlas->setProperty("CmdPanelVisible", false));
  EXPECT_FALSE(atlas->CmdPanelVisible());
  EXPECT_TRUE(atlas->setProperty("MinResDiff", 25.0));
  EXPECT_EQ(atlas->property("MinResDiff").toDouble(), 25.0);
}

}  // namespace
}  // namespace vek
