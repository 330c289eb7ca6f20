# The import, and the workbook builder that makes its inputs.
target_link_libraries(${name} PRIVATE zuna_import zuna_import_testing)
