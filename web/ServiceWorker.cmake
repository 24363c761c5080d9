# Writes the site's service worker (sw.js) from its template:
#   cmake -DSITE=<site folder> -DTEMPLATE=<sw.js.in> -DFILES="a;b;..." -P ServiceWorker.cmake
# FILES are paths relative to SITE. Each is listed with its size and SHA-256,
# which the service worker checks before it keeps a version; the version is a
# digest of all of them, so that any change of the site makes a new service
# worker.
set(digests "")
set(list "")
foreach(file IN LISTS FILES)
    file(SHA256 "${SITE}/${file}" digest)
    file(SIZE "${SITE}/${file}" size)
    string(APPEND digests "${digest}")
    string(APPEND list "\n    {url: '${file}', size: ${size}, sha256: '${digest}'},")
endforeach()
string(SHA256 version "${digests}")

# What a school's line carries: each file's size, plain and compressed as a
# web server's gzip at its usual level sends it, in site-sizes.txt beside the
# site (not in it) and in the build's output.
set(sizes "file\tbytes\tgzip\n")
set(total 0)
set(total_gzip 0)
set(packed "${SITE}/../site-sizes.gz")
foreach(file IN LISTS FILES)
    file(SIZE "${SITE}/${file}" size)
    file(ARCHIVE_CREATE OUTPUT "${packed}" PATHS "${SITE}/${file}" FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 6)
    file(SIZE "${packed}" gzip_size)
    math(EXPR total "${total} + ${size}")
    math(EXPR total_gzip "${total_gzip} + ${gzip_size}")
    string(APPEND sizes "${file}\t${size}\t${gzip_size}\n")
endforeach()
file(REMOVE "${packed}")
string(APPEND sizes "all\t${total}\t${total_gzip}\n")
file(WRITE "${SITE}/../site-sizes.txt" "${sizes}")
message(STATUS "The site: ${total} bytes, ${total_gzip} with gzip (site-sizes.txt)")
string(SUBSTRING "${version}" 0 16 BEUGUNG_SITE_VERSION)
set(BEUGUNG_SITE_FILES "${list}\n")
configure_file("${TEMPLATE}" "${SITE}/sw.js.new" @ONLY)
# Replaced whole, so that a server never hands out half a file.
file(RENAME "${SITE}/sw.js.new" "${SITE}/sw.js")
