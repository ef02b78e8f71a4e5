#pragma once

// JPEG files written with libjpeg itself, for what Qt's writer cannot make:
// progressive files with a scan script of the test's choosing, grey files,
// colour without chroma subsampling.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace frameloom::fixtures {

// A scan script of single-coefficient spectral scans: the DC of every
// component, then each AC coefficient 1..63 of each component alone; 1 + 63
// scans per component.
inline std::vector<jpeg_scan_info> OneCoefficientPerScan(int components)
{
    std::vector<jpeg_scan_info> script;
    jpeg_scan_info dc{};
    dc.comps_in_scan = components;
    for (int c = 0; c < components; ++c)
        dc.component_index[c] = c;
    script.push_back(dc);
    for (int c = 0; c < components; ++c) {
        for (int k = 1; k < DCTSIZE2; ++k) {
            jpeg_scan_info ac{};
            ac.comps_in_scan = 1;
            ac.component_index[0] = c;
            ac.Ss = k;
            ac.Se = k;
            script.push_back(ac);
        }
    }
    return script;
}

// The scan script libjpeg's own progressive mode writes (ten scans in colour).
inline std::vector<jpeg_scan_info> SimpleProgression()
{
    jpeg_scan_info marker{};
    marker.comps_in_scan = -1;
    return {marker};
}

struct JpegOptions {
    // Empty: baseline; SimpleProgression(): libjpeg's own progressive mode;
    // else progressive with this script.
    std::vector<jpeg_scan_info> script{};
    bool grey = false;  // 8-bit grey, else 24-bit colour
    int quality = 90;
    // Every component at full resolution: a flat 8 x 8 block of colour then
    // has no AC term even in the chroma.
    bool fullResolution = false;
};

// Writes picture (any format; converted as the options say) as a JPEG.
inline bool WriteJpeg(const QString& path, const QImage& picture, const JpegOptions& options = {})
{
    const QImage rgb = picture.convertToFormat(options.grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = options.grey ? 1 : 3;
    info.in_color_space = options.grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    const std::vector<jpeg_scan_info>& script = options.script;
    if (script.size() == 1 && script[0].comps_in_scan == -1) {
        jpeg_simple_progression(&info);
    } else if (!script.empty()) {
        info.scan_info = script.data();
        info.num_scans = int(script.size());
    }
    if (options.fullResolution) {
        for (int c = 0; c < info.num_components; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

}  // namespace frameloom::fixtures
