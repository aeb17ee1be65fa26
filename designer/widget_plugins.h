#pragma once
// The Qt Designer plugin of the library's widgets: TDodUdu and TGeoAtlas in one group of the
// widget box. Designer creates them in their design state, so that the map control shows its
// no-map picture instead of loading map files; their Q_PROPERTYs are what the property editor
// edits. Forms made with them compile against <vek/dodudu/dodudu.h> and <vek/geoatlas/geoatlas.h>.

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QObject>
#include <QSize>

#include <functional>

namespace vek {

/// One widget of the widget box.
class TWidgetPlugin : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_INTERFACES(QDesignerCustomWidgetInterface)

 public:
  /// Makes the widget for Designer, in its design state, inside the Qt parent.
  using TFactory = std::function<QWidget*(QWidget* parent)>;

  /// className: the C++ class with its namespace ("vek::TDodUdu"); includeFile: the header a
  /// form includes for it; iconFile: a Qt resource; size: the size a new widget gets on a form.
  TWidgetPlugin(QString className, QString includeFile, QString toolTip, QString iconFile, QSize size,
                TFactory factory, QObject* parent);

  QString name() const override { return FClassName; }
  QString group() const override;
  QString toolTip() const override { return FToolTip; }
  QString whatsThis() const override { return FToolTip; }
  QString includeFile() const override { return FIncludeFile; }
  QIcon icon() const override;
  bool isContainer() const override { return false; }
  QWidget* createWidget(QWidget* parent) override { return FFactory(parent); }
  bool isInitialized() const override { return FInitialized; }
  void initialize(QDesignerFormEditorInterface*) override { FInitialized = true; }
  /// The widget's entry of a new form: class, object name and size.
  QString domXml() const override;

 private:
  QString FClassName, FIncludeFile, FToolTip, FIconFile;
  QSize FSize;
  TFactory FFactory;
  bool FInitialized = false;
};

/// The plugin: the collection of the library's widgets.
class TWidgetCollection : public QObject, public QDesignerCustomWidgetCollectionInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
  Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

 public:
  explicit TWidgetCollection(QObject* parent = nullptr);
  QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return FWidgets; }

 private:
  QList<QDesignerCustomWidgetInterface*> FWidgets;
};

}  // namespace vek
