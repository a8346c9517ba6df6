# The Qt headers most files use, compiled once per kind: the model set and the
# widget set, each owned by a small library (quill_pch_model, quill_pch_widgets)
# that links only what every library of its kind links, and reused by every
# library of that kind. An owner with more (QT_SVG_LIB, say) would make the
# compiler skip the set in a library without it. A library with flags of its
# own, such as optimised Debug code, says OWN_PCH and precompiles its own copy.
set(QUILL_PCH_MODEL
  <QByteArray> <QColor> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QImage>
  <QJsonArray> <QJsonDocument> <QJsonObject> <QList> <QObject> <QPainter> <QPointF>
  <QRectF> <QSizeF> <QString> <QStringList> <QVariant> <QVariantMap>
  <functional> <memory> <vector>)
set(QUILL_PCH_WIDGETS ${QUILL_PCH_MODEL}
  <QFont> <QGraphicsObject> <QGraphicsPixmapItem> <QGraphicsScene>
  <QGraphicsSceneMouseEvent> <QGraphicsWidget> <QGuiApplication> <QPainterPath>
  <QPointer> <QPropertyAnimation> <QTimer> <QVariantAnimation>)

# quill_pch_owner(<kind> <pch headers> <Qt libraries>): made at first use, so it
# is compiled with the same options as the libraries that reuse it.
function(quill_pch_owner kind headers)
  if(TARGET quill_pch_${kind})
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/quill_pch_owner.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Owns the precompiled headers; holds no code.\n")
  add_library(quill_pch_${kind} STATIC ${source})
  target_link_libraries(quill_pch_${kind} PRIVATE ${ARGN})
  target_compile_definitions(quill_pch_${kind} PRIVATE QT_NO_KEYWORDS)
  target_precompile_headers(quill_pch_${kind} PRIVATE ${${headers}})
endfunction()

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
  if(ARG_OWN_PCH AND ARG_WIDGETS)
    target_precompile_headers(${name} PRIVATE ${QUILL_PCH_WIDGETS})
  elseif(ARG_OWN_PCH)
    target_precompile_headers(${name} PRIVATE ${QUILL_PCH_MODEL})
  elseif(ARG_WIDGETS)
    quill_pch_owner(widgets QUILL_PCH_WIDGETS Qt6::Widgets)
    target_precompile_headers(${name} REUSE_FROM quill_pch_widgets)
  else()
    quill_pch_owner(model QUILL_PCH_MODEL Qt6::Core Qt6::Gui)
    target_precompile_headers(${name} REUSE_FROM quill_pch_model)
  endif()
endfunction()
