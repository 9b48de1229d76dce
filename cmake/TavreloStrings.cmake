# tavrelo_strict_strings(<targets...>)
# No implicit conversion between QString and 8-bit text in these targets' own sources: a literal
# becomes a QString through u""_s or QStringLiteral, 8-bit text through fromUtf8 or fromLatin1.
function(tavrelo_strict_strings)
  foreach(target IN LISTS ARGN)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
  endforeach()
endfunction()
