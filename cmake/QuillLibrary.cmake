# The Qt headers most files use, compiled once: quill_common precompiles the
# model set and quill_common_ui the widget set, and every other library reuses
# the one of its kind (a library with flags of its own, such as optimised
# Debug code, says OWN_PCH and precompiles its own copy).
set(QUILL_PCH_MODEL
  <QByteArray> <QColor> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QImage>
  <QJsonArray> <QJsonDocument> <QJsonObject> <QList> <QObject> <QPainter> <QPointF>
  <QRectF> <QSizeF> <QString> <QStringList> <QVariant> <QVariantMap>
  <functional> <memory> <vector>)
set(QUILL_PCH_WIDGETS ${QUILL_PCH_MODEL}
  <QFont> <QGraphicsObject> <QGraphicsPixmapItem> <QGraphicsScene>
  <QGraphicsSceneMouseEvent> <QGraphicsWidget> <QGuiApplication> <QPainterPath>
  <QPointer> <QPropertyAnimation> <QTimer> <QVariantAnimation>)

# quill_add_library(<name> [WIDGETS] [OWN_PCH] SOURCES ... LIBS ...)
# A static library of one subsystem. Model libraries link no QtWidgets, so a
# stray widget include in the store, the stroke model or a client fails to build;
# libraries that draw on screen say WIDGETS. The headers among SOURCES form the
# library's public header set: with CMAKE_VERIFY_INTERFACE_HEADER_SETS on (the
# "all_verify_interface_header_sets" target), each of them must compile alone
# against what the library links, so headers say what they use and a model
# header cannot reach QtWidgets through another library.
function(quill_add_library name)
  cmake_parse_arguments(ARG "WIDGETS;OWN_PCH" "" "SOURCES;LIBS" ${ARGN})
  set(sources ${ARG_SOURCES})
  set(headers ${ARG_SOURCES})
  list(FILTER sources EXCLUDE REGEX "\\.h$")
  list(FILTER headers INCLUDE REGEX "\\.h$")
  add_library(${name} STATIC ${sources})
  target_sources(${name} PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/src FILES ${headers})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PUBLIC Qt6::Widgets)
  endif()
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_compile_definitions(${name} PRIVATE QT_NO_KEYWORDS)
  if(ARG_WIDGETS)
    set(owner quill_common_ui)
    set(pch ${QUILL_PCH_WIDGETS})
  else()
    set(owner quill_common)
    set(pch ${QUILL_PCH_MODEL})
  endif()
  if(name STREQUAL owner OR ARG_OWN_PCH)
    target_precompile_headers(${name} PRIVATE ${pch})
  else()
    target_precompile_headers(${name} REUSE_FROM ${owner})
  endif()
endfunction()
