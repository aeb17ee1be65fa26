/*
 * Implements the Designer plugin classes. Each TWidgetPlugin answers Designer's queries from the
 * class name, header, tooltip, icon resource, default size and factory it was built with.
 * TWidgetCollection creates the two entries, one per widget, as its Qt children and hands that
 * list to Designer.
 */
#include "widget_plugins.h"

#include <vek/dodudu/dodudu.h>
#include <vek/geoatlas/geoatlas.h>

#include <QIcon>

namespace vek {

TWidgetPlugin::TWidgetPlugin(QString className, QString includeFile, QString toolTip, QString iconFile, QSize size,
                             TFactory factory, QObject* parent)
    : QObject(parent),
      FClassName(std::move(className)),
      FIncludeFile(std::move(includeFile)),
      FToolTip(std::move(toolTip)),
      FIconFile(std::move(iconFile)),
      FSize(size),
      FFactory(std::move(factory)) {}

QString TWidgetPlugin::group() const { return QStringLiteral("vek Geographic Widgets"); }

QIcon TWidgetPlugin::icon() const { return QIcon(FIconFile); }

QString TWidgetPlugin::domXml() const {
  // The object name: the class name without namespace and "T", starting in lower case ("dodUdu").
  QString object = FClassName.section(QStringLiteral("::"), -1).mid(1);
  // Example: "vek::TDodUdu" gives "TDodUdu" after the last "::", then "DodUdu" without its first
  // character, then "dodUdu".
  object[0] = object[0].toLower();
  // The tooltip is HTML-escaped so that characters such as '<' or '&' cannot break the XML.
  // arg(FClassName, object) fills %1 and %2 in one call.
  return QStringLiteral(
             "<ui language=\"c++\">\n"
             " <widget class=\"%1\" name=\"%2\">\n"
             "  <property name=\"geometry\">\n"
             "   <rect><x>0</x><y>0</y><width>%3</width><height>%4</height></rect>\n"
             "  </property>\n"
             "  <property name=\"toolTip\"><string>%5</string></property>\n"
             " </widget>\n"
             "</ui>\n")
      .arg(FClassName, object)
      .arg(FSize.width())
      .arg(FSize.height())
      .arg(FToolTip.toHtmlEscaped());
}

TWidgetCollection::TWidgetCollection(QObject* parent) : QObject(parent) {
  // Passing this as the parent makes the collection own both plugins through Qt's parent-child
  // deletion.
  FWidgets.append(new TWidgetPlugin(
      QStringLiteral("vek::TDodUdu"), QStringLiteral("vek/dodudu/dodudu.h"),
      QStringLiteral("Calibrated map: graticule, UTM grid, landmarks, zoom and pan"),
      QStringLiteral(":/vek/designer/dodudu.xpm"), QSize(320, 240),
      [](QWidget* parent) -> QWidget* {
        // The factory creates the map without an owner in the first argument. It then puts the map
        // in the design state before Designer shows it.
        auto* map = new TDodUdu(nullptr, parent);
        map->SetDesigning(true);
        return map;
      },
      this));
  FWidgets.append(new TWidgetPlugin(
      QStringLiteral("vek::TGeoAtlas"), QStringLiteral("vek/geoatlas/geoatlas.h"),
      QStringLiteral("Atlas of calibrated maps that switches maps as the user zooms"),
      QStringLiteral(":/vek/designer/geoatlas.xpm"), QSize(480, 320),
      [](QWidget* parent) -> QWidget* {
        auto* atlas = new TGeoAtlas(nullptr, parent);
        atlas->SetDesigning(true);
        // The atlas's current map is put in the design state as well as the atlas itself.
        atlas->CurrentMap()->SetDesigning(true);
        return atlas;
      },
      this));
}

}  // namespace vek
